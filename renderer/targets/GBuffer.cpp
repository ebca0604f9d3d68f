/*
 * Builds the deferred renderer's G-buffer and computes how much memory one takes. The G-buffer has
 * up to three colour textures of GBUFFER_WIDTH x GBUFFER_HEIGHT and a 24-bit depth renderbuffer,
 * all on one frame buffer. bytes and the constructor read the same ATTACHMENTS table and both stop
 * at ATTACHMENT_COUNT entries, so the size they report and the storage they allocate agree. The
 * constructor leaves the default frame buffer and GL_TEXTURE_2D bound, and prints the status if
 * the frame buffer came out incomplete.
 */
#include "renderer/targets/GBuffer.h"

#include <algorithm>

#include "renderer/targets/FramebufferStatus.h"

namespace {

// One colour attachment: the formats handed to glTexImage2D and the bytes a texel takes, which
// bytes() adds up.
struct ColourAttachment {
    GLint internalFormat;
    GLenum format;
    GLenum type;
    std::size_t texelBytes;
};

// Diffuse colour, normal, position.
constexpr ColourAttachment ATTACHMENTS[] = {
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 4},
    {GL_RGB32F, GL_RGBA, GL_FLOAT, 12},
    {GL_RGB32F, GL_RGBA, GL_FLOAT, 12},
};
// Must equal the number of rows in ATTACHMENTS; both loops cap their index with it.
constexpr int ATTACHMENT_COUNT = 3;
// GL_DEPTH_COMPONENT24, held in 32 bits.
constexpr std::size_t DEPTH_TEXEL_BYTES = 4;
constexpr std::size_t TEXELS = static_cast<std::size_t>(GBUFFER_WIDTH) * GBUFFER_HEIGHT;

} // namespace

std::size_t GBuffer::bytes(int count)
{
    // Example: count 3 gives 4 + 4 + 12 + 12 = 32 bytes a texel, count 1 gives 8, and a count of 0
    // or less gives the depth's 4 alone.
    std::size_t texelBytes = DEPTH_TEXEL_BYTES;
    for (int k = 0; k < std::min(count, ATTACHMENT_COUNT); ++k) {
        texelBytes += ATTACHMENTS[k].texelBytes;
    }
    return TEXELS * texelBytes;
}

GBuffer::GBuffer(int count)
{
    // A negative count gives an empty list rather than a huge size_t size.
    textures_.resize(static_cast<std::size_t>(std::max(count, 0)));
    glGenTextures(static_cast<GLsizei>(textures_.size()), textures_.data());

    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // A count below three leaves the missing attachments out instead of reading past the list.
    const int configured = std::min(static_cast<int>(textures_.size()), ATTACHMENT_COUNT);
    // Textures past the third get names but no storage and no attachment. Each configured texture
    // is bound only to allocate it and set its filtering, and is unbound before being attached.
    for (int k = 0; k < configured; ++k) {
        const ColourAttachment& a = ATTACHMENTS[k];
        glBindTexture(GL_TEXTURE_2D, textures_[k]);
        glTexImage2D(GL_TEXTURE_2D, 0, a.internalFormat, GBUFFER_WIDTH, GBUFFER_HEIGHT, 0, a.format, a.type, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glBindTexture(GL_TEXTURE_2D, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + k, GL_TEXTURE_2D, textures_[k], 0);
    }

    glGenRenderbuffers(1, &depthBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, GBUFFER_WIDTH, GBUFFER_HEIGHT);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);

    // Checked while the frame buffer is still bound and after every attachment is in place; a
    // failure is only printed and construction goes on.
    reportFramebufferStatus(glCheckFramebufferStatus(GL_FRAMEBUFFER));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}
