#include "renderer/passes/DirectionalShadows.h"

#include <cstddef>
#include <limits>
#include <utility>

#include "renderer/drawables/Light.h"
#include "renderer/drawables/Model.h"
#include "renderer/programs/MatrixUniforms.h"
#include "renderer/targets/WindowViewport.h"

ShadowStaticShader::ShadowStaticShader(std::string name) : Shader(std::move(name), "")
{
    modelLocation_ = uniform("model");
    viewLocation_ = uniform("view");
    projectionLocation_ = uniform("projection");
}

void ShadowStaticShader::prepare(Model& model, const TransformBlock& shadow)
{
    glUseProgram(program());
    glBindVertexArray(model.meshBuffers().shadowVertexArray());
    uploadMatrix(modelLocation_, model.modelMatrix());
    uploadMatrix(viewLocation_, shadow.view());
    uploadMatrix(projectionLocation_, shadow.projection());
}

void ShadowStaticShader::draw(Model& model, Light& light)
{
    draw(model, light.shadowTransform());
}

void ShadowStaticShader::draw(Model& model, const TransformBlock& shadow)
{
    prepare(model, shadow);
    // Every entry at once: shadows take no notice of materials.
    glDrawElements(GL_TRIANGLES, model.textureListVertexCount(), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    glUseProgram(0);
}

ShadowAnimatedShader::ShadowAnimatedShader(std::string name) : ShadowStaticShader(std::move(name))
{
    bonesLocation_ = uniform("bones");
}

void ShadowAnimatedShader::draw(Model& model, Light& light)
{
    draw(model, light.shadowTransform());
}

void ShadowAnimatedShader::draw(Model& model, const TransformBlock& shadow)
{
    prepare(model, shadow);
    uploadMatrices(bonesLocation_, model.bones(), std::numeric_limits<std::size_t>::max());
    glDrawArrays(GL_TRIANGLES, 0, model.textureListVertexCount());
    glBindVertexArray(0);
    glUseProgram(0);
}

DirectionalShadows::DirectionalShadows(int width, int height)
    : staticShader_("staticShadowShader"), animatedShader_("animatedShadowShader"), staticMap_(width, height),
      animatedMap_(width, height), secondLightMap_(width, height)
{
}

namespace {

void bindMap(const ShadowMap& map)
{
    glBindFramebuffer(GL_FRAMEBUFFER, map.framebuffer());
    glViewport(0, 0, map.width(), map.height());
}

void selectNoDrawBuffer()
{
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
}

} // namespace

void DirectionalShadows::render(std::vector<Model*> models, std::vector<Light*>& lights)
{
    // Both directional lights are needed; a shorter list leaves the maps and the GL state alone.
    if (lights.size() < 2) {
        return;
    }
    // One transform per light and frame: every model of a map, and the lighting passes later in
    // the frame, see the same tick's light view and the same camera position.
    mapLightShadow_ = lights[1]->shadowTransform();
    cameraLightShadow_ = lights[0]->shadowTransform();
    const auto renderStatic = [&models, this](const ShadowMap& map, const TransformBlock& shadow) {
        bindMap(map);
        glClear(GL_DEPTH_BUFFER_BIT);
        selectNoDrawBuffer();
        for (Model* model : models) {
            if (model->kind() == MODEL_KIND_STATIC) {
                staticShader_.draw(*model, shadow);
            }
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    };
    renderStatic(secondLightMap_, mapLightShadow_);
    renderStatic(staticMap_, cameraLightShadow_);

    // No model of the show is animated: clearing this map only when something drew into it
    // keeps it at depth 1.0 without paying a full clear every frame.
    bindMap(animatedMap_);
    selectNoDrawBuffer();
    if (animatedMapDirty_) {
        glClear(GL_DEPTH_BUFFER_BIT);
        animatedMapDirty_ = false;
    }
    for (Model* model : models) {
        if (model->kind() == MODEL_KIND_ANIMATED) {
            animatedShader_.draw(*model, cameraLightShadow_);
            animatedMapDirty_ = true;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, WINDOW_VIEWPORT_WIDTH, WINDOW_VIEWPORT_HEIGHT);
}
