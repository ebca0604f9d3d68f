// Whether a texture has texels that the forward pass's cut-out discards.
#pragma once

#include "platform/gl/GlLoader.h"

// The cut-out (forwardDepthShader.frag) keeps a texel whose alpha is at least one half.
constexpr float CUT_OUT_ALPHA = 0.5f;

// Reads level 0 of the 2D texture back and tells whether any texel's alpha lies below
// CUT_OUT_ALPHA. Filtering and the mipmaps average texels, so a texture without such texels
// never samples below it either and its surfaces need no cut-out. Leaves GL_TEXTURE_2D unbound
// on the active unit.
bool hasClearTexels(GLuint texture);
