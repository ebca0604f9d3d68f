// The water program's noise image: three independent seamless noises, one per channel.
#pragma once

#include <string>

#include "tools/assetgen/Image.h"

constexpr int WATER_NOISE_SIZE = 256;

// Red: broad swell, green: middle ripples, blue: fine ripples; each centred on 0.5.
Image paintWaterNoise();

// noise.png (24-bit) in the given folder.
void writeWaterNoise(const std::string& waterFolder);
