// Smooths the raw occlusion of the ambient-occlusion pass into the texture the lighting pass reads.
#pragma once

#include "renderer/programs/ComputeShader.h"

class SsaoPass;

class SsaoBlur {
public:
    // Needs a current context.
    SsaoBlur();

    void run(SsaoPass& pass);
    // Written only through image unit 1, as GL_R8.
    GLuint texture() const { return texture_; }

private:
    ComputeShader shader_;
    GLuint texture_ = 0;
};
