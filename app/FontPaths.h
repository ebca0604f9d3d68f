// Folder of the bitmap font description, written out in full.
#pragma once

#include "app/ShaderPaths.h"

static const std::string FONT_PATH = "../assets/textures/font/";
