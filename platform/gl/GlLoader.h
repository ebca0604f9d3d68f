// OpenGL entry points over libepoxy, which resolves them once a context is current.
#pragma once

#include <epoxy/gl.h>

// 0 when the current context answers with a version, nonzero otherwise.
int initGlLoader();
bool isGlVersionSupported(int major, int minor);
