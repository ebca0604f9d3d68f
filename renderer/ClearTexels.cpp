/*
 * Reads a texture's base level back as RGBA bytes and reports whether any texel's alpha falls
 * below the cut-out threshold.
 */
#include "renderer/ClearTexels.h"

#include <cstddef>
#include <vector>

bool hasClearTexels(GLuint texture)
{
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint width = 0;
    GLint height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    // A negative size from a failed query counts as zero, so nothing is read and the answer is
    // false.
    std::vector<unsigned char> texels(static_cast<std::size_t>(width > 0 ? width : 0) * (height > 0 ? height : 0) * 4);
    if (!texels.empty()) {
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    // An alpha byte a samples as a / 255.
    const float clearBelow = CUT_OUT_ALPHA * 255.0f;
    // Alpha is every fourth byte, starting at index 3.
    for (std::size_t i = 3; i < texels.size(); i += 4) {
        if (texels[i] < clearBelow) {
            return true;
        }
    }
    return false;
}
