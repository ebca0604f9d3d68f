// Upload of the light and camera uniforms common to the lighting and forward programs.
#include "renderer/programs/LightingUniforms.h"

#include "app/TransformBlock.h"
#include "app/ViewManager.h"
#include "renderer/drawables/Light.h"
#include "renderer/passes/DirectionalShadows.h"
#include "renderer/programs/MatrixUniforms.h"

namespace {

// From the camera's view space into a light's shadow clip space.
Matrix shadowClipFromCameraView(const TransformBlock& shadow, const Matrix& inverseView)
{
    // Read right to left: camera view space to world through inverseView, then the light's view,
    // then its projection.
    return shadow.projection().multiply(shadow.view()).multiply(inverseView);
}

} // namespace

LightingUniforms::LightingUniforms(GLuint program)
{
    // Names the program lacks give -1, and OpenGL ignores uploads to location -1.
    lightLocation_ = glGetUniformLocation(program, "light");
    lightViewMatrixLocation_ = glGetUniformLocation(program, "lightViewMatrix");
    lightMapViewMatrixLocation_ = glGetUniformLocation(program, "lightMapViewMatrix");
    viewsLocation_ = glGetUniformLocation(program, "views");
    numPointLightsLocation_ = glGetUniformLocation(program, "numPointLights");
    pointLightPositionsLocation_ = glGetUniformLocation(program, "pointLightPositions");
    pointLightColorsLocation_ = glGetUniformLocation(program, "pointLightColors");
    pointLightRangesLocation_ = glGetUniformLocation(program, "pointLightRanges");
    shadowLightIndexLocation_ = glGetUniformLocation(program, "shadowLightIndex");
    viewToModelMatrixLocation_ = glGetUniformLocation(program, "viewToModelMatrix");
    farPlaneLocation_ = glGetUniformLocation(program, "farPlane");
}

void LightingUniforms::upload(const std::vector<Light*>& lights, const DirectionalShadows& directional,
    const ViewManager& camera, const Matrix& inverseView)
{
    // Direction and matrices come from the transforms the shadow maps were rendered with, so
    // shading and shadows agree.
    const TransformBlock& sun = directional.cameraLightShadow();
    const Matrix& sunView = sun.view();
    glUniform3f(lightLocation_, sunView.at(0, 2), sunView.at(1, 2), sunView.at(2, 2));
    uploadPointLights(lights, camera.view());
    uploadMatrix(lightViewMatrixLocation_, shadowClipFromCameraView(sun, inverseView));
    const Matrix mapLight = shadowClipFromCameraView(directional.mapLightShadow(), inverseView);
    uploadMatrix(lightMapViewMatrixLocation_, mapLight);
    uploadMatrix(viewToModelMatrixLocation_, inverseView);
    glUniform1i(viewsLocation_, camera.debugView());
    // Derived from the camera's projection matrix rather than stored separately.
    glUniform1f(farPlaneLocation_, perspectiveFarPlane(camera.projection()));
}

void LightingUniforms::uploadPointLights(const std::vector<Light*>& lights, const Matrix& view)
{
    // Cleared each call so no light from an earlier upload remains.
    positions_.clear();
    colours_.clear();
    ranges_.clear();
    GLint shadowLight = -1;
    for (Light* light : lights) {
        if (light->type() != LIGHT_TYPE_POINT) {
            continue;
        }
        // Each caster redraws the one cube, so the last one's map is what the programs sample.
        if (light->castsShadow()) {
            // The index is the light's place among point lights, not in lights. For [dir, dir,
            // pointA, pointB caster] it is 1.
            shadowLight = static_cast<GLint>(ranges_.size());
        }
        // Positions are moved into the camera's view space.
        const Vector4 p = view.transform(light->position());
        positions_.insert(positions_.end(), {p.x(), p.y(), p.z()});
        const Vector4& c = light->colour();
        colours_.insert(colours_.end(), {c.x(), c.y(), c.z()});
        ranges_.push_back(light->farPlane());
    }
    const GLsizei count = static_cast<GLsizei>(ranges_.size());
    glUniform1i(numPointLightsLocation_, count);
    glUniform3fv(pointLightPositionsLocation_, count, positions_.data());
    glUniform3fv(pointLightColorsLocation_, count, colours_.data());
    glUniform1fv(pointLightRangesLocation_, count, ranges_.data());
    // -1 when no point light casts a shadow.
    glUniform1i(shadowLightIndexLocation_, shadowLight);
}
