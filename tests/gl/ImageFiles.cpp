/*
 * Builds one-colour FreeImage bitmaps at several depths and pixel types, and writes uncompressed
 * DDS files byte by byte. Each bitmap builder allocates a square image and then writes one pixel
 * pattern into every scanline, mostly through fillPixels. The caller owns the bitmap until it
 * passes it to saveBitmap, which saves and unloads it. writeDds builds the whole header and pixel
 * data in memory with put32, then writes it to the file in one call.
 */
#include "tests/gl/ImageFiles.h"

#include <cstdint>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Copies bytesPerPixel bytes from pixel into each pixel of each scanline. Bytes in a row's padding
// past width * bytesPerPixel are left as allocated.
void fillPixels(FIBITMAP* bitmap, int bytesPerPixel, const unsigned char* pixel)
{
    const unsigned size = FreeImage_GetWidth(bitmap);
    for (unsigned y = 0; y < FreeImage_GetHeight(bitmap); ++y) {
        unsigned char* line = FreeImage_GetScanLine(bitmap, static_cast<int>(y));
        for (unsigned x = 0; x < size; ++x) {
            for (int i = 0; i < bytesPerPixel; ++i) {
                line[x * bytesPerPixel + i] = pixel[i];
            }
        }
    }
}

// Appends value in little-endian order, low byte first: 124 gives 7C 00 00 00.
void put32(std::vector<unsigned char>& bytes, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
    }
}

} // namespace

FIBITMAP* solidBitmap(int size, unsigned bpp, PixelColour colour, int firstAlpha)
{
    FIBITMAP* bitmap = FreeImage_Allocate(size, size, static_cast<int>(bpp));
    // FI_RGBA_* put each channel at the byte offset FreeImage uses for it. For 24 bpp only the
    // first three bytes are copied, so alpha is dropped.
    unsigned char pixel[4];
    pixel[FI_RGBA_RED] = colour.r;
    pixel[FI_RGBA_GREEN] = colour.g;
    pixel[FI_RGBA_BLUE] = colour.b;
    pixel[FI_RGBA_ALPHA] = colour.a;
    fillPixels(bitmap, static_cast<int>(bpp / 8), pixel);
    if (firstAlpha >= 0) {
        // FreeImage_GetBits points at the first stored scanline, so this overwrites only the alpha
        // byte of that scanline's first pixel.
        FreeImage_GetBits(bitmap)[FI_RGBA_ALPHA] = static_cast<unsigned char>(firstAlpha);
    }
    return bitmap;
}

FIBITMAP* paletteBitmap(int size, unsigned bpp, PixelColour colour)
{
    FIBITMAP* bitmap = FreeImage_Allocate(size, size, static_cast<int>(bpp));
    RGBQUAD* palette = FreeImage_GetPalette(bitmap);
    // Entry 0 is zeroed. Only entry 1 gets the colour, and its reserved byte is left as allocated.
    palette[0] = RGBQUAD{};
    palette[1].rgbRed = colour.r;
    palette[1].rgbGreen = colour.g;
    palette[1].rgbBlue = colour.b;
    const unsigned pitch = FreeImage_GetPitch(bitmap);
    // Each byte is filled so that every index packed in it is 1: eight 1-bit indices in 0xFF, two
    // 4-bit nibbles in 0x11, or one 8-bit index in 0x01. The fill runs across the whole pitch,
    // padding included.
    const unsigned char entryOne = bpp == 1 ? 0xFF : bpp == 4 ? 0x11 : 0x01;
    for (unsigned y = 0; y < FreeImage_GetHeight(bitmap); ++y) {
        unsigned char* line = FreeImage_GetScanLine(bitmap, static_cast<int>(y));
        for (unsigned i = 0; i < pitch; ++i) {
            line[i] = entryOne;
        }
    }
    return bitmap;
}

FIBITMAP* greyBitmap(int size, unsigned char level)
{
    FIBITMAP* bitmap = FreeImage_Allocate(size, size, 8);
    fillPixels(bitmap, 1, &level);
    return bitmap;
}

FIBITMAP* rgb565Bitmap(int size, PixelColour colour)
{
    FIBITMAP* bitmap = FreeImage_Allocate(size, size, 16, FI16_565_RED_MASK, FI16_565_GREEN_MASK, FI16_565_BLUE_MASK);
    // Channels are cut to 5, 6 and 5 bits. For example, (255, 128, 0) gives 31 << 11 | 32 << 5 =
    // 0xFC00, which is stored low byte first as 00 FC.
    const std::uint16_t value = static_cast<std::uint16_t>(((colour.r >> 3) << FI16_565_RED_SHIFT) |
                                                           ((colour.g >> 2) << FI16_565_GREEN_SHIFT) |
                                                           ((colour.b >> 3) << FI16_565_BLUE_SHIFT));
    const unsigned char pixel[2] = {static_cast<unsigned char>(value & 0xFF), static_cast<unsigned char>(value >> 8)};
    fillPixels(bitmap, 2, pixel);
    return bitmap;
}

FIBITMAP* grey16Bitmap(int size, unsigned short level)
{
    FIBITMAP* bitmap = FreeImage_AllocateT(FIT_UINT16, size, size, 16);
    const unsigned char pixel[2] = {static_cast<unsigned char>(level & 0xFF), static_cast<unsigned char>(level >> 8)};
    fillPixels(bitmap, 2, pixel);
    return bitmap;
}

FIBITMAP* deepBitmap(int size, bool withAlpha, PixelColour colour)
{
    FIBITMAP* bitmap = FreeImage_AllocateT(withAlpha ? FIT_RGBA16 : FIT_RGB16, size, size, withAlpha ? 64 : 48);
    // Multiplying by 257 spreads 0..255 over 0..65535: 128 becomes 32896, or 0x8080. Channels are
    // stored in R, G, B, A order, two bytes each, low byte first. Without alpha only the first six
    // bytes are copied.
    const std::uint16_t channels[4] = {static_cast<std::uint16_t>(colour.r * 257), static_cast<std::uint16_t>(colour.g * 257),
                                       static_cast<std::uint16_t>(colour.b * 257), static_cast<std::uint16_t>(colour.a * 257)};
    unsigned char pixel[8];
    for (int i = 0; i < 4; ++i) {
        pixel[2 * i] = static_cast<unsigned char>(channels[i] & 0xFF);
        pixel[2 * i + 1] = static_cast<unsigned char>(channels[i] >> 8);
    }
    fillPixels(bitmap, withAlpha ? 8 : 6, pixel);
    return bitmap;
}

void saveBitmap(FIBITMAP* bitmap, FREE_IMAGE_FORMAT format, const std::string& path)
{
    const bool saved = FreeImage_Save(format, bitmap, path.c_str(), 0) == TRUE;
    // The bitmap is unloaded before the assertion so that a failed save still frees it.
    // ASSERT_TRUE returns from this function only, so callers go on unless they check for a fatal
    // failure.
    FreeImage_Unload(bitmap);
    ASSERT_TRUE(saved) << "FreeImage cannot write " << path;
}

void writeDds(const std::string& path, int size, unsigned bpp, PixelColour colour, int firstAlpha)
{
    constexpr std::uint32_t CAPS = 0x1, HEIGHT = 0x2, WIDTH = 0x4, PITCH = 0x8, PIXEL_FORMAT = 0x1000;
    constexpr std::uint32_t ALPHA_PIXELS = 0x1, RGB = 0x40, TEXTURE = 0x1000;
    const bool withAlpha = bpp == 32;
    const std::uint32_t bytesPerPixel = bpp / 8;

    // The header is the magic word plus 31 words (124 bytes), so pixel data starts at byte 128.
    std::vector<unsigned char> bytes = {'D', 'D', 'S', ' '};
    put32(bytes, 124);
    put32(bytes, CAPS | HEIGHT | WIDTH | PITCH | PIXEL_FORMAT);
    put32(bytes, static_cast<std::uint32_t>(size));
    put32(bytes, static_cast<std::uint32_t>(size));
    // The pitch is one row in bytes: a size of 64 at 32 bpp gives 256.
    put32(bytes, static_cast<std::uint32_t>(size) * bytesPerPixel);
    for (int i = 0; i < 13; ++i) {
        put32(bytes, 0); // depth, mipmap count, eleven reserved words
    }
    put32(bytes, 32);
    put32(bytes, withAlpha ? RGB | ALPHA_PIXELS : RGB);
    put32(bytes, 0);
    put32(bytes, bpp);
    // Read as little-endian words, these masks pick bytes 2, 1, 0 and 3 of each pixel. That
    // matches the B, G, R(, A) order written below.
    put32(bytes, 0x00FF0000);
    put32(bytes, 0x0000FF00);
    put32(bytes, 0x000000FF);
    put32(bytes, withAlpha ? 0xFF000000 : 0);
    put32(bytes, TEXTURE);
    for (int i = 0; i < 4; ++i) {
        // These four zero words follow the caps word and complete the 124-byte header.
        put32(bytes, 0);
    }
    // Rows run top to bottom in the file, so FreeImage's first stored pixel starts the last row.
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const bool first = y == size - 1 && x == 0 && firstAlpha >= 0;
            bytes.insert(bytes.end(), {colour.b, colour.g, colour.r});
            if (withAlpha) {
                bytes.push_back(first ? static_cast<unsigned char>(firstAlpha) : colour.a);
            }
        }
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
