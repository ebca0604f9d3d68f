/*
 * Reads the source's red channel back once, packs each texel with its right and upper neighbours
 * into RGB, and uploads the result as a new mipmapped, repeating texture.
 */
#include "renderer/textures/NeighbourTexture.h"

#include <cstddef>
#include <vector>

#include "renderer/textures/TextureReadback.h"

GLuint makeNeighbourTexture(GLuint source)
{
    const TextureLevel level = readLevelZero(source, GL_RED);
    // Covers both a source of 0 and a level 0 with no size; no texture is created then.
    if (level.texels.empty()) {
        return 0;
    }
    const std::size_t w = static_cast<std::size_t>(level.width);
    const std::size_t h = static_cast<std::size_t>(level.height);
    const std::vector<unsigned char>& red = level.texels;

    // Rows run upwards, as texture coordinate t does.
    std::vector<unsigned char> texels(w * h * 3);
    for (std::size_t y = 0; y < h; ++y) {
        for (std::size_t x = 0; x < w; ++x) {
            unsigned char* texel = &texels[(y * w + x) * 3];
            texel[0] = red[y * w + x];
            // The modulo wraps the last column to column 0 and the top row to row 0, as GL_REPEAT
            // does: in a row 4 wide, x = 3 takes its green from x = 0.
            texel[1] = red[y * w + (x + 1) % w];
            texel[2] = red[(y + 1) % h * w + x];
        }
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // RGB rows of an odd width, such as 5 x 3 = 15 bytes, are not multiples of four, so the upload
    // needs alignment 1; the default of 4 is restored right after.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, level.width, level.height, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The mipmaps are built from the packed texels, so each smaller level averages the three
    // channels alike.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}
