/*
 * Renders the depth of every static and animated model into one cube map for a shadow-casting
 * point light. The cube map is bound once from the light's shadow transform, then each model gets
 * its matrices, the cube map's six face matrices, the light position and a far plane, and is drawn
 * in a single call. Static models draw indexed; animated ones draw as arrays after their bone
 * matrices are uploaded. Models of any other kind are skipped.
 */
#include "renderer/passes/PointShadows.h"

#include <cstddef>
#include <limits>
#include <utility>

#include "renderer/drawables/Light.h"
#include "renderer/drawables/Model.h"
#include "renderer/programs/MatrixUniforms.h"

namespace {

// "shadowMatrices" holds one matrix per cube face.
constexpr std::size_t CUBE_FACES = 6;

} // namespace

ShadowPointShader::ShadowPointShader(std::string name) : Shader(std::move(name), "")
{
    modelLocation_ = uniform("model");
    viewLocation_ = uniform("view");
    shadowMatricesLocation_ = uniform("shadowMatrices");
    lightPosLocation_ = uniform("lightPos");
    farPlaneLocation_ = uniform("farPlane");
}

void ShadowPointShader::prepare(Model& model, Light& light, const std::vector<Matrix>& faces)
{
    // Read only for its projection's far plane, the same transform the cube map was bound with.
    const TransformBlock shadow = light.shadowTransform();
    glUseProgram(program());
    glBindVertexArray(model.meshBuffers().shadowVertexArray());
    uploadMatrix(modelLocation_, model.modelMatrix());
    // The camera's view of the model, while the light's own transforms arrive through the face
    // matrices.
    uploadMatrix(viewLocation_, model.transform().view());
    // A shorter list uploads what it has rather than reading past its end.
    uploadMatrices(shadowMatricesLocation_, faces, CUBE_FACES);
    const Vector4 position = light.position();
    glUniform3f(lightPosLocation_, position.x(), position.y(), position.z());
    // Derived from the light's shadow projection so depth is measured against the same range the
    // cube map uses.
    glUniform1f(farPlaneLocation_, perspectiveFarPlane(shadow.projection()));
}

void ShadowPointShader::draw(Model& model, Light& light, std::vector<Matrix> faces)
{
    prepare(model, light, faces);
    // One submission for all six faces: the geometry stage routes each primitive to every layer.
    glDrawElements(GL_TRIANGLES, model.textureListVertexCount(), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    glUseProgram(0);
}

ShadowAnimatedPointShader::ShadowAnimatedPointShader(std::string name) : ShadowPointShader(std::move(name))
{
    bonesLocation_ = uniform("bones");
}

void ShadowAnimatedPointShader::draw(Model& model, Light& light, std::vector<Matrix> faces)
{
    prepare(model, light, faces);
    // After prepare, so the animated program is current; the size limit of max lets every bone
    // through.
    uploadMatrices(bonesLocation_, model.bones(), std::numeric_limits<std::size_t>::max());
    // Unlike the static path, the shadow vertices are read in order without the index buffer.
    glDrawArrays(GL_TRIANGLES, 0, model.textureListVertexCount());
    glBindVertexArray(0);
    glUseProgram(0);
}

PointShadows::PointShadows(int width, int height)
    : cubeMap_(width, height, true), staticShader_("pointShadowShader"), animatedShader_("pointAnimatedShadowShader")
{
}

void PointShadows::render(std::vector<Model*> models, Light& light)
{
    // Returns before binding the cube map, so no GL state changes for other lights.
    if (light.type() != LIGHT_TYPE_POINT || !light.castsShadow()) {
        return;
    }
    cubeMap_.bind(light.shadowTransform());
    for (Model* model : models) {
        if (model->kind() == MODEL_KIND_STATIC) {
            staticShader_.draw(*model, light, cubeMap_.faceMatrices());
        } else if (model->kind() == MODEL_KIND_ANIMATED) {
            animatedShader_.draw(*model, light, cubeMap_.faceMatrices());
        }
    }
    // Once, after every model, so all draws land in the same cube map.
    cubeMap_.unbind();
}
