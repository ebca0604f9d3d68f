// Data folders, relative to the working directory. Every path ends in a slash.
#pragma once

#include <string>

static const std::string ASSETS_PATH = "../assets/";
static const std::string MESHES_PATH = ASSETS_PATH + "meshes/";
static const std::string TEXTURES_PATH = ASSETS_PATH + "textures/";
