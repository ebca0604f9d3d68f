#include "platform/gl/GlLoader.h"

int initGlLoader()
{
    return glGetString(GL_VERSION) != nullptr ? 0 : 1;
}

bool isGlVersionSupported(int major, int minor)
{
    return epoxy_gl_version() >= major * 10 + minor;
}
