// The one report of a frame buffer that did not come out complete.
#pragma once

#include "platform/gl/GlLoader.h"

// Prints the status line on standard output unless status is GL_FRAMEBUFFER_COMPLETE.
void reportFramebufferStatus(GLenum status);
