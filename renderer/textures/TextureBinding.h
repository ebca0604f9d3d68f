// Binding textures to units: the helpers every pass's program uses.
#pragma once

#include "platform/gl/GlLoader.h"

class Texture;

// Makes the unit active and binds the texture to its target there.
void bindUnit(GLint unit, GLenum target, GLuint texture);
// The GL name of a texture, or 0 (nothing bound) for a texture that did not load.
GLuint idOf(const Texture* texture);
