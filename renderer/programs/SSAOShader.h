// The ambient-occlusion program: G-buffer positions and normals, the hemisphere kernel and the
// rotation tile in, one occlusion value per pixel out, drawn as an attribute-less strip.
#pragma once

#include "renderer/programs/Shader.h"

class GBuffer;
class SsaoPass;
class ViewManager;

class SSAOShader : public Shader {
public:
    SSAOShader();

    void draw(SsaoPass& pass, GBuffer& gBuffer, ViewManager& camera);

private:
    GLint positionTextureLocation_ = -1;
    GLint normalTextureLocation_ = -1;
    GLint noiseTextureLocation_ = -1;
    GLint kernelLocation_ = -1;
    GLint projectionLocation_ = -1;
    // Carries no attributes: the vertex stage makes the corners from the vertex index.
    GLuint vertexArray_ = 0;
};
