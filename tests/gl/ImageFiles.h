// Writes image fixtures with FreeImage (and DDS files by hand, which FreeImage cannot write).
#pragma once

#include <string>

#include <FreeImage.h>

struct PixelColour {
    unsigned char r, g, b, a;
};

// An 8-bit-per-channel bitmap of one colour; bpp 24 or 32. firstAlpha >= 0 gives the first
// stored (bottom-left) pixel that alpha instead.
FIBITMAP* solidBitmap(int size, unsigned bpp, PixelColour colour, int firstAlpha = -1);
// A palette bitmap (1, 4 or 8 bits) whose every pixel is palette entry 1, set to the colour.
FIBITMAP* paletteBitmap(int size, unsigned bpp, PixelColour colour);
// An 8-bit grey bitmap of one level.
FIBITMAP* greyBitmap(int size, unsigned char level);
// A 16-bit 5-6-5 bitmap of one colour.
FIBITMAP* rgb565Bitmap(int size, PixelColour colour);
// A 16-bit grey image (FIT_UINT16) of one level.
FIBITMAP* grey16Bitmap(int size, unsigned short level);
// A 48- or 64-bit image (FIT_RGB16 or FIT_RGBA16) of one colour, each channel c * 257.
FIBITMAP* deepBitmap(int size, bool withAlpha, PixelColour colour);

// Saves and unloads the bitmap; fails the test when FreeImage cannot write it.
void saveBitmap(FIBITMAP* bitmap, FREE_IMAGE_FORMAT format, const std::string& path);
// An uncompressed DDS of one colour with 24 or 32 bits per pixel; firstAlpha as for solidBitmap.
void writeDds(const std::string& path, int size, unsigned bpp, PixelColour colour, int firstAlpha = -1);
