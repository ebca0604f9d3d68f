/*
 * Queries the current context's version and strings through libepoxy.
 */
#include "platform/gl/GlLoader.h"

int initGlLoader()
{
    return glGetString(GL_VERSION) != nullptr ? 0 : 1;
}

const char* glText(GLenum name)
{
    const GLubyte* text = glGetString(name);
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

bool isGlVersionSupported(int major, int minor)
{
    // Both sides read major * 10 + minor, so version 4.5 compares as 45.
    return epoxy_gl_version() >= major * 10 + minor;
}
