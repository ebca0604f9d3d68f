// The texture of surfaces that have none of their own: one opaque white texel, so that they show
// their lighting rather than the black of an empty unit.
#pragma once

#include "platform/gl/GlLoader.h"

// A new 1 x 1 RGBA8 texture; leaves the active unit's GL_TEXTURE_2D binding at 0.
GLuint makeNeutralTexture();
