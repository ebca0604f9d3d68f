/*
 * Creates one 2D depth texture with linear filtering and a frame buffer whose only attachment is
 * that texture, and computes its size at four bytes a texel. The constructor leaves both the
 * texture binding and the frame buffer binding at 0.
 */
#include "renderer/targets/ShadowMap.h"

#include "renderer/targets/FramebufferStatus.h"

namespace {

// GL_DEPTH_COMPONENT32.
constexpr std::size_t TEXEL_BYTES = 4;

} // namespace

std::size_t ShadowMap::bytes(int width, int height)
{
    // Example: 8192 x 8192 gives 67,108,864 texels, or 268,435,456 bytes.
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * TEXEL_BYTES;
}

ShadowMap::ShadowMap(int width, int height) : width_(width), height_(height)
{
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32, width_, height_, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);

    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    // With no colour attachment, the draw and read buffers are set to none so that the depth-only
    // frame buffer can be complete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);

    reportFramebufferStatus(glCheckFramebufferStatus(GL_FRAMEBUFFER));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}
