// The line the texture upload prints when an OpenGL error is pending after it.
#pragma once

#include <string>

std::string mipmapMessage();
