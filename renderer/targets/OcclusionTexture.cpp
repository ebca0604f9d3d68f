// Allocation of the occlusion textures.
#include "renderer/targets/OcclusionTexture.h"

#include "renderer/targets/GBuffer.h"

std::size_t occlusionTextureBytes()
{
    // GL_R8: one byte a texel.
    return static_cast<std::size_t>(GBUFFER_WIDTH) * GBUFFER_HEIGHT;
}

GLuint createOcclusionTexture()
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // One occlusion value per G-buffer pixel.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, GBUFFER_WIDTH, GBUFFER_HEIGHT, 0, GL_RED, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}
