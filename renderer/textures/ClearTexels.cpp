#include "renderer/textures/ClearTexels.h"

#include <cstddef>

#include "renderer/textures/TextureReadback.h"

// Checks every fourth byte from index 3, which is each texel's alpha, and returns at the first
// clear one; an empty readback returns false.
bool hasClearTexels(GLuint texture)
{
    const TextureLevel level = readLevelZero(texture, GL_RGBA);
    // An alpha byte a samples as a / 255.
    const float clearBelow = CUT_OUT_ALPHA * 255.0f;
    for (std::size_t i = 3; i < level.texels.size(); i += 4) {
        if (level.texels[i] < clearBelow) {
            return true;
        }
    }
    return false;
}
