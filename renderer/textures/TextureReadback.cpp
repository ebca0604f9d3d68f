/*
 * Asks for level 0's width and height, then reads the texels into a byte vector with
 * glGetTexImage. Texture 0 or a size of zero gives an empty level.
 */
#include "renderer/textures/TextureReadback.h"

#include <cstddef>

TextureLevel readLevelZero(GLuint texture, GLenum format)
{
    TextureLevel level;
    if (texture == 0) {
        return level;
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &level.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &level.height);
    if (level.width > 0 && level.height > 0) {
        // Any format other than GL_RED is sized at four bytes a texel, so callers pass only GL_RED
        // or GL_RGBA.
        const std::size_t channels = format == GL_RED ? 1 : 4;
        level.texels.resize(static_cast<std::size_t>(level.width) * static_cast<std::size_t>(level.height) * channels);
        // Packing at 1 keeps the rows tight, so they match the vector sized above; 4 is restored
        // afterwards.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, level.texels.data());
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
    } else {
        // A zero or negative size is reported as 0 x 0 with no texels.
        level.width = 0;
        level.height = 0;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    return level;
}
