/*
 * Builds, from a texture's red channel, an RGB texture in which each texel holds its own red value
 * and those of its right and upper neighbours, wrapping at the edges. The source is read back on
 * the CPU, and the new texture is uploaded with mipmaps, repeat wrapping and trilinear filtering
 * before its name is returned. A zero source or an empty level gives zero and makes no texture.
 */
#include "renderer/NeighbourTexture.h"

#include <cstddef>
#include <vector>

GLuint makeNeighbourTexture(GLuint source)
{
    if (source == 0) {
        return 0;
    }
    glBindTexture(GL_TEXTURE_2D, source);
    GLint width = 0;
    GLint height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    if (width <= 0 || height <= 0) {
        glBindTexture(GL_TEXTURE_2D, 0);
        return 0;
    }
    const std::size_t w = static_cast<std::size_t>(width);
    const std::size_t h = static_cast<std::size_t>(height);
    std::vector<unsigned char> red(w * h);
    // Packs one-byte rows with no padding so that they fill the vector exactly, then sets the
    // alignment back to GL's default of 4.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_UNSIGNED_BYTE, red.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);

    // Rows run upwards, as texture coordinate t does.
    std::vector<unsigned char> texels(w * h * 3);
    for (std::size_t y = 0; y < h; ++y) {
        for (std::size_t x = 0; x < w; ++x) {
            unsigned char* texel = &texels[(y * w + x) * 3];
            texel[0] = red[y * w + x];
            texel[1] = red[y * w + (x + 1) % w];
            // The modulo wraps the neighbours: with w = 4, the right neighbour of x = 3 is x = 0.
            texel[2] = red[(y + 1) % h * w + x];
        }
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}
