// The occlusion target, the rotation tile's texture and the per-frame occlusion and blur.
#include "renderer/passes/SsaoPass.h"

#include "renderer/targets/GBuffer.h"
#include "renderer/targets/OcclusionTexture.h"

SsaoPass::SsaoPass()
{
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    texture_ = createOcclusionTexture();
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    buildKernelAndNoise();
}

void SsaoPass::buildKernelAndNoise()
{
    samples_ = generateSsaoSamples();

    std::array<float, 3 * SSAO_NOISE_SIZE * SSAO_NOISE_SIZE> texels;
    for (std::size_t i = 0; i < samples_.noise.size(); ++i) {
        texels[3 * i + 0] = samples_.noise[i].x();
        texels[3 * i + 1] = samples_.noise[i].y();
        texels[3 * i + 2] = samples_.noise[i].z();
    }
    glGenTextures(1, &noiseTexture_);
    glBindTexture(GL_TEXTURE_2D, noiseTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB16F, SSAO_NOISE_SIZE, SSAO_NOISE_SIZE, 0, GL_RGB, GL_FLOAT, texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void SsaoPass::render(GBuffer& gBuffer, ViewManager& camera)
{
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // Sky is open: cleared so, it is never shaded. The G-buffer's depth, lent to the target for the
    // draw, keeps the quad (at depth 1.0, test GL_GREATER) to the pixels that hold geometry, so
    // that early depth testing skips blocks of sky whole.
    const GLfloat open[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glClearBufferfv(GL_COLOR, 0, open);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, gBuffer.depthBuffer());
    glDepthFunc(GL_GREATER);
    glDepthMask(GL_FALSE);
    shader_.draw(*this, gBuffer, camera);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    blur_.run(*this);
}
