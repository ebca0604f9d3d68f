// Image files: fixed-quality JPEG and 24- or 32-bit PNG, and reading them back.
#pragma once

#include <string>

#include "tools/assetgen/Image.h"

enum class PixelDepth { Rgb24, Rgba32 };

// Writing creates the missing folders of the path and throws std::runtime_error on failure.
void writeJpeg(const Image& image, const std::string& path);

// Written with libpng: FreeImage writes a 32-bit image whose alpha is all opaque as 24-bit,
// and an opaque 32-bit image is what tells the show to draw it in its forward pass.
void writePng(const Image& image, const std::string& path, PixelDepth depth);

// Decodes a file written by the functions above into the painted colours (alpha 1 without an
// alpha channel); throws std::runtime_error when it cannot be read.
Image readImage(const std::string& path);
