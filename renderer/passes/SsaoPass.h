// Screen-space ambient occlusion: the G-buffer's positions and normals become a raw occlusion
// texture, which the compute blur then smooths for the lighting pass.
#pragma once

#include <array>

#include "renderer/passes/SsaoBlur.h"
#include "renderer/passes/SsaoSamples.h"
#include "renderer/programs/SSAOShader.h"

class GBuffer;
class ViewManager;

class SsaoPass {
public:
    // Needs a current context.
    SsaoPass();
    SsaoPass(const SsaoPass&) = delete;
    SsaoPass& operator=(const SsaoPass&) = delete;

    // Relies on the 1920 x 1080 viewport the shadow passes leave behind.
    void render(GBuffer& gBuffer, ViewManager& camera);

    SsaoBlur& blur() { return blur_; }
    // The raw occlusion, before the blur.
    GLuint texture() const { return texture_; }
    GLuint noiseTexture() const { return noiseTexture_; }
    GLuint framebuffer() const { return framebuffer_; }
    const std::array<Vector4, SSAO_KERNEL_SIZE>& kernel() const { return samples_.kernel; }
    const std::array<Vector4, SSAO_NOISE_SIZE * SSAO_NOISE_SIZE>& noise() const { return samples_.noise; }

private:
    void buildKernelAndNoise();

    SSAOShader shader_;
    SsaoBlur blur_;
    GLuint framebuffer_ = 0;
    GLuint texture_ = 0;
    GLuint noiseTexture_ = 0;
    SsaoSamples samples_;
};
