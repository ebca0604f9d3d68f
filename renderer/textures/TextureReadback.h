// Level 0 of a 2D texture read back to memory, for what is made from a texture once: at load (the
// water's neighbour texture) or in the first frame that draws it (the forward pass's cut-out test).
#pragma once

#include <vector>

#include "platform/gl/GlLoader.h"

struct TextureLevel {
    int width = 0;
    int height = 0;
    // Unsigned bytes, tightly packed rows from the bottom row (texture coordinate t runs upwards).
    std::vector<unsigned char> texels;
};

// Reads level 0 as GL_RED (one byte a texel) or GL_RGBA (four); nothing for texture 0 or a
// texture without an image. Leaves the active unit's GL_TEXTURE_2D binding at 0.
TextureLevel readLevelZero(GLuint texture, GLenum format);
