// Where one program of the lighting quad takes its inputs: the sampler units, the camera's inverse
// matrices and the light and camera uniforms. The lighting program and the quad's depth and sky
// programs each have one; a program that lacks an input has -1 for it.
#pragma once

#include <array>
#include <vector>

#include "app/Matrix.h"
#include "renderer/programs/LightingUniforms.h"

class DirectionalShadows;
class Light;
class ViewManager;

class DeferredInputs {
public:
    // Looks the names up in the linked program.
    explicit DeferredInputs(GLuint program);

    // The program must be in use. lights[0] and lights[1] are the directional lights.
    void upload(const std::vector<Light*>& lights, const DirectionalShadows& directional, const ViewManager& camera,
        const Matrix& inverseView, const Matrix& inverseProjection);

private:
    // diffuseTexture to ssaoTexture, in the order of their units.
    std::array<GLint, 9> samplerLocations_{};
    GLint inverseViewLocation_ = -1;
    GLint inverseProjectionLocation_ = -1;
    LightingUniforms lighting_;
};
