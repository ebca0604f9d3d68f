// Folder of the GLSL stage files; it lies outside the assets tree.
#pragma once

#include "app/AssetPaths.h"

static const std::string SHADERS_PATH = "../shading/shaders/";
