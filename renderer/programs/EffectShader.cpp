/*
 * Builds one static quad and its vertex array per program, and looks up every uniform it may need;
 * names the program lacks get -1, and GL ignores uploads to -1, so one class serves both the fire
 * and the water programs. Each draw reads the camera from the effect's transform and branches on
 * its mode. Fire modes place the quad at the light's shadow model transform. The water mode places
 * it at the water level and binds the two noise textures. Any other mode draws the quad with no
 * uniforms uploaded.
 */
#include "renderer/programs/EffectShader.h"

#include <utility>

#include "app/Matrix.h"
#include "app/TransformBlock.h"
#include "renderer/drawables/Effect.h"
#include "renderer/drawables/Light.h"
#include "renderer/drawables/WaterPlane.h"
#include "renderer/programs/MatrixUniforms.h"
#include "renderer/textures/TextureBinding.h"
#include "renderer/textures/TextureUnits.h"
#include "scene/Water.h"

// The triangles (-1,-1)(-1,1)(1,1) and (-1,-1)(1,1)(1,-1), with z = 0 for each corner.
const float EFFECT_QUAD[18] = {
    -1.0f, -1.0f, 0.0f,
    -1.0f, 1.0f, 0.0f,
    1.0f, 1.0f, 0.0f,
    -1.0f, -1.0f, 0.0f,
    1.0f, 1.0f, 0.0f,
    1.0f, -1.0f, 0.0f,
};

namespace {

// Bright fire shrinks the two-unit quad to 0.1 units across, while dim fire is left at full size
// and its time runs at a quarter: 8 seconds reach the shader as 2.
constexpr float FIRE_SCALE = 0.05f;
constexpr float DIM_FIRE_TIME_SCALE = 0.25f;
constexpr int FIRE_TYPE = 2;

// The camera's rotation alone: the view with its translation column cleared.
Matrix withoutTranslation(Matrix view)
{
    // With the translation gone, the inverse maps view-space directions back to world directions
    // without moving them.
    view.at(0, 3) = 0.0f;
    view.at(1, 3) = 0.0f;
    view.at(2, 3) = 0.0f;
    return view;
}

// The water quad as a square lying at the water level over the origin.
Matrix waterPlacement()
{
    // The uniform scale makes the quad span plus or minus WATER_HALF_SIZE before it is moved to
    // WATER_LEVEL and turned about x.
    return Matrix::inverseRotationX(90.0f)
        .multiply(Matrix::translation(0.0f, 0.0f, WATER_LEVEL))
        .multiply(Matrix::uniformScale(WATER_HALF_SIZE));
}

} // namespace

EffectShader::EffectShader(std::string name) : Shader(name, "")
{
    glGenBuffers(1, &vertexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(EFFECT_QUAD), EFFECT_QUAD, GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(0);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    // The fire uniforms are looked up for every program, the water ones only below.
    timeLocation_ = uniform("time");
    mvLocation_ = uniform("mv");
    pLocation_ = uniform("p");
    inverseViewNoTransLocation_ = uniform("inverseViewNoTrans");
    lightPosLocation_ = uniform("lightPos");
    fireTypeLocation_ = uniform("fireType");
    farPlaneLocation_ = uniform("farPlane");
    fireColorLocation_ = uniform("fireColor");
    // Only the program named "waterShader" looks these up, so other programs keep -1 for them.
    if (name == "waterShader") {
        normalLocation_ = uniform("normal");
        noiseTextureLocation_ = uniform("noiseTexture");
        noiseNeighboursLocation_ = uniform("noiseNeighbours");
    }
}

void EffectShader::draw(Effect& effect, float seconds)
{
    glUseProgram(program());
    glBindVertexArray(vertexArray_);

    // The effect's transform is copied, so the view and projection references below stay valid for
    // the whole draw.
    const TransformBlock camera = effect.transformCopy();
    const Matrix& view = camera.view();
    const Matrix& projection = camera.projection();
    const float farPlane = perspectiveFarPlane(projection);
    const int mode = effect.mode();

    if (mode == EFFECT_MODE_FIRE || mode == EFFECT_MODE_DIM_FIRE) {
        // static_cast does no check, so an effect in a fire mode must really be a Light.
        Light& light = static_cast<Light&>(effect);
        const Vector4& colour = light.colour();
        const Matrix placed = view.multiply(light.shadowTransform().model());
        const bool dim = mode == EFFECT_MODE_DIM_FIRE;
        glUniform1f(timeLocation_, dim ? seconds * DIM_FIRE_TIME_SCALE : seconds);
        glUniform1f(farPlaneLocation_, farPlane);
        glUniform1i(fireTypeLocation_, FIRE_TYPE);
        glUniform3f(fireColorLocation_, colour.x(), colour.y(), colour.z());
        // Only the bright fire is scaled, after its placement.
        uploadMatrix(mvLocation_, dim ? placed : placed.multiply(Matrix::uniformScale(FIRE_SCALE)));
        uploadMatrix(pLocation_, projection);
        uploadMatrix(inverseViewNoTransLocation_, withoutTranslation(view).inverse());
    } else if (mode == EFFECT_MODE_WATER) {
        const Water& water = static_cast<const Water&>(effect);
        const Matrix mv = view.multiply(waterPlacement());
        glUniform1f(timeLocation_, seconds);
        glUniform1f(farPlaneLocation_, farPlane);
        uploadMatrix(mvLocation_, mv);
        uploadMatrix(pLocation_, projection);
        // The inverse transpose keeps normals perpendicular to the surface under the model-view.
        uploadMatrix(normalLocation_, mv.inverse().transpose());
        // The sampler units are set on every draw, because the same program may have been left
        // with other values.
        glUniform1i(noiseNeighboursLocation_, EffectUnits::NOISE_NEIGHBOURS);
        bindUnit(EffectUnits::NOISE_NEIGHBOURS, GL_TEXTURE_2D, water.noiseNeighbours());
        glUniform1i(noiseTextureLocation_, EffectUnits::NOISE);
        bindUnit(EffectUnits::NOISE, GL_TEXTURE_2D, water.noiseTexture());
    }

    // Six vertices make the two triangles of EFFECT_QUAD, whatever the mode.
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
    glUseProgram(0);
}
