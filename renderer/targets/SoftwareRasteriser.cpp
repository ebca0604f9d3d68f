#include "renderer/targets/SoftwareRasteriser.h"

#include <cstring>

#include "platform/gl/GlLoader.h"

// Searches the current context's GL_RENDERER string for either Mesa software name; a null string
// counts as false.
bool isSoftwareRasteriser()
{
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return renderer != nullptr && (std::strstr(renderer, "llvmpipe") != nullptr || std::strstr(renderer, "softpipe") != nullptr);
}
