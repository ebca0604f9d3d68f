// The uniforms the lighting and forward programs share: light 0's direction, the two directional
// shadow matrices, the point lights in view space, the camera's inverse view and far plane, and
// the debug-view index.
#pragma once

#include <vector>

#include "app/Matrix.h"
#include "platform/gl/GlLoader.h"

// The point lights the lighting programs' arrays hold; more are uploaded but not lit.
constexpr int MAX_POINT_LIGHTS = 4;

class DirectionalShadows;
class Light;
class ViewManager;

class LightingUniforms {
public:
    // Looks the names up in the linked program.
    explicit LightingUniforms(GLuint program);

    // The directional light's direction and matrices come from the transforms the shadow maps
    // were rendered with; every type-2 light in list order fills the point-light arrays, without
    // a cap, and "shadowLightIndex" names the place of the one whose cube the point shadow pass
    // leaves (the last shadow caster, -1 without one). The program must be in use.
    void upload(const std::vector<Light*>& lights, const DirectionalShadows& directional, const ViewManager& camera,
        const Matrix& inverseView);

private:
    void uploadPointLights(const std::vector<Light*>& lights, const Matrix& view);

    GLint lightLocation_ = -1;
    GLint lightViewMatrixLocation_ = -1;
    GLint lightMapViewMatrixLocation_ = -1;
    GLint viewsLocation_ = -1;
    GLint numPointLightsLocation_ = -1;
    GLint pointLightPositionsLocation_ = -1;
    GLint pointLightColorsLocation_ = -1;
    GLint pointLightRangesLocation_ = -1;
    GLint shadowLightIndexLocation_ = -1;
    GLint viewToModelMatrixLocation_ = -1;
    GLint farPlaneLocation_ = -1;
    // Refilled every frame; kept so that their storage is reused.
    std::vector<float> positions_;
    std::vector<float> colours_;
    std::vector<float> ranges_;
};
