// OpenGL entry points over libepoxy, which resolves them once a context is current.
#pragma once

#include <epoxy/gl.h>

// 0 when the current context answers with a version, nonzero otherwise.
int initGlLoader();
bool isGlVersionSupported(int major, int minor);
// The text glGetString gives for name, or an empty one where it gives none (no context, or a
// loader that failed).
const char* glText(GLenum name);
