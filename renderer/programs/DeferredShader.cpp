// Inputs, units and the full-screen draws of the lighting program.
#include "renderer/programs/DeferredShader.h"

#include "app/AssetPaths.h"
#include "app/ViewManager.h"
#include "model/src/texture/TextureManager.h"
#include "renderer/passes/DirectionalShadows.h"
#include "renderer/passes/LightingQuads.h"
#include "renderer/passes/PointShadows.h"
#include "renderer/passes/SsaoPass.h"
#include "renderer/programs/EffectShader.h"
#include "renderer/targets/GBuffer.h"
#include "renderer/textures/TextureBinding.h"
#include "renderer/textures/TextureUnits.h"

// For each corner, u = (x + 1) / 2 and v = (y + 1) / 2: the corner (1, -1) gets (1, 0).
const float FULL_SCREEN_UVS[12] = {
    0, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 0,
};

namespace {

// The vertex array feeds positions to attribute 0 and UVs to attribute 1.
constexpr GLuint QUAD_POSITION_ATTRIBUTE = 0;
constexpr GLuint QUAD_UV_ATTRIBUTE = 1;

// Uploads the data once for drawing and leaves no array buffer bound.
GLuint staticBuffer(const float* data, GLsizeiptr bytes)
{
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, bytes, data, GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return buffer;
}

// Needs the vertex array bound, since it records the buffer and its tightly packed float layout
// into that array.
void attribute(GLuint index, GLuint buffer, GLint components)
{
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(index);
}

// Loads the cube map folder into the shared cache, then returns the cache's entry for it.
Texture* skybox(const std::string& folder)
{
    TextureManager* cache = TextureManager::instance();
    cache->loadCubeMap(folder);
    return cache->get(folder);
}

} // namespace

// depth_ and sky_ are declared before the three DeferredInputs, so their programs are already
// linked when those inputs look up names in them.
DeferredShader::DeferredShader(std::string name)
    : Shader(name, ""), depth_(name, "deferredDepthShader"), sky_(name, "deferredSkyShader"), inputs_(program()),
      depthInputs_(depth_.program()), skyInputs_(sky_.program())
{
    // sizeof works on the complete arrays: 18 floats of position and 12 of UV.
    positionBuffer_ = staticBuffer(EFFECT_QUAD, sizeof EFFECT_QUAD);
    uvBuffer_ = staticBuffer(FULL_SCREEN_UVS, sizeof FULL_SCREEN_UVS);
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    attribute(QUAD_POSITION_ATTRIBUTE, positionBuffer_, 3);
    attribute(QUAD_UV_ATTRIBUTE, uvBuffer_, 2);
    glBindVertexArray(0);
    // The array buffer binding is not part of the vertex array's state, so it is cleared
    // separately.
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    environmentMapTextureLocation_ = uniform("environmentMapTexture");

    skyboxDay_ = skybox(TEXTURES_PATH + "skybox-day");
    skyboxNight_ = skybox(TEXTURES_PATH + "skybox-night");
}

void DeferredShader::draw(DirectionalShadows& directional, const std::vector<Light*>& lights, ViewManager& camera,
    GBuffer& gBuffer, PointShadows& pointShadows, SsaoPass& ssao)
{
    glUseProgram(program());
    glBindVertexArray(vertexArray_);

    // The inverses are computed once and shared by all three programs.
    const Matrix inverseView = camera.view().inverse();
    const Matrix inverseProjection = camera.projection().inverse();
    // glUniform applies to the program in use, so each upload follows its own glUseProgram.
    inputs_.upload(lights, directional, camera, inverseView, inverseProjection);
    glUseProgram(depth_.program());
    depthInputs_.upload(lights, directional, camera, inverseView, inverseProjection);
    glUseProgram(sky_.program());
    skyInputs_.upload(lights, directional, camera, inverseView, inverseProjection);

    // All three programs point their samplers at the same units, so a single set of bindings
    // serves every quad.
    bindTextures(directional, gBuffer, pointShadows, ssao);
    // The depth program comes first, then the lighting program, then the sky program.
    drawLightingQuads({depth_.program(), program(), sky_.program()}, camera.debugView());

    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    glUseProgram(0);
}

void DeferredShader::bindTextures(DirectionalShadows& directional, GBuffer& gBuffer, PointShadows& pointShadows,
    SsaoPass& ssao)
{
    // The indices 0, 1 and 2 are diffuse, normal and position, matching the DIFFUSE, NORMAL and
    // POSITION units.
    const std::vector<GLuint> gBufferTextures = gBuffer.textures();
    bindUnit(DeferredUnits::DIFFUSE, GL_TEXTURE_2D, gBufferTextures[0]);
    bindUnit(DeferredUnits::NORMAL, GL_TEXTURE_2D, gBufferTextures[1]);
    bindUnit(DeferredUnits::POSITION, GL_TEXTURE_2D, gBufferTextures[2]);
    // CAMERA_DEPTH takes the static directional map and MAP_DEPTH the second light's map.
    bindUnit(DeferredUnits::CAMERA_DEPTH, GL_TEXTURE_2D, directional.staticTexture());
    bindUnit(DeferredUnits::MAP_DEPTH, GL_TEXTURE_2D, directional.secondLightTexture());
    bindUnit(DeferredUnits::POINT_DEPTH, GL_TEXTURE_CUBE_MAP, pointShadows.cubeMap().texture());
    bindUnit(DeferredUnits::SKYBOX_DAY, GL_TEXTURE_CUBE_MAP, idOf(skyboxDay_));
    bindUnit(DeferredUnits::SKYBOX_NIGHT, GL_TEXTURE_CUBE_MAP, idOf(skyboxNight_));
    bindUnit(DeferredUnits::SSAO, GL_TEXTURE_2D, ssao.blur().texture());
}
