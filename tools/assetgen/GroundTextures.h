// The terrain's images: four seamless ground layers (JPEG) and the rock image (24-bit PNG).
#pragma once

#include <string>

#include "tools/assetgen/Image.h"

constexpr int GROUND_TEXTURE_SIZE = 512;

Image paintDirt();
Image paintGrass();
Image paintRocks();
Image paintSnow();
Image paintTerrainRock();

// dirt.jpg, grass.jpg, rocks.jpg, snow.jpg and Rock_6_d.png in the given folder.
void writeGroundTextures(const std::string& landscapeFolder);
