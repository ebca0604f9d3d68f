// A texture made at load from the red channel of a 2D texture: each texel holds its own value and
// those of its right and upper neighbours (wrapping round), as RGB8 with mipmaps, repeating and
// trilinear. One filtered look-up then gives a value and the two one-texel steps from it, which
// took three look-ups of the source.
#pragma once

#include "platform/gl/GlLoader.h"

// The new texture's name, or 0 when the source is 0 or has no image. Reads the source's level 0
// back once; leaves the active unit's GL_TEXTURE_2D binding at 0.
GLuint makeNeighbourTexture(GLuint source);
