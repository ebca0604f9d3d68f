/*
 * Turns rendered GL frames into small RGB pictures, moves them to and from PNG files through
 * FreeImage, and measures how far two pictures are apart. readBack reads a region factor times the
 * picture's size and averages each factor x factor block into one pixel. load and save copy
 * between the packed rgb bytes and FreeImage's 24-bit scanlines, placing each channel at the
 * library's own byte offset. compare walks two equal-sized pictures pixel by pixel and paints a
 * map over a copy of the reference. glReadPixels rows and FreeImage scanlines both start at the
 * bottom, so no step flips rows.
 */
#include "tests/picture/Picture.h"

#include <algorithm>
#include <cstdlib>

#include <FreeImage.h>

#include "platform/gl/GlLoader.h"

Picture Picture::readBack(int width, int height, int factor)
{
    const int fullWidth = width * factor;
    const int fullHeight = height * factor;
    // The size is cast to size_t before multiplying so that large frames cannot overflow int. For
    // example, 320 x 180 at factor 6 reads 1920 x 1080 pixels, which is 6,220,800 bytes.
    std::vector<std::uint8_t> full(static_cast<std::size_t>(fullWidth) * fullHeight * 3);
    // A pack alignment of 1 keeps the rows tightly packed. Any padding at the end of a row would
    // shift the row offsets computed below.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, fullWidth, fullHeight, GL_RGB, GL_UNSIGNED_BYTE, full.data());

    Picture picture{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
    const int samples = factor * factor;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = 0; dy < factor; ++dy) {
                    // This points at the leftmost pixel of the block in sub-row dy; the inner loop
                    // then steps 3 bytes per pixel across the block's factor columns.
                    const std::uint8_t* row = &full[(static_cast<std::size_t>(y * factor + dy) * fullWidth + x * factor) * 3];
                    for (int dx = 0; dx < factor; ++dx) {
                        sum += row[dx * 3 + c];
                    }
                }
                // Adding half the sample count rounds to nearest. At factor 6 there are 36
                // samples, so a sum of 100 gives (100 + 18) / 36 = 3.
                picture.rgb[(static_cast<std::size_t>(y) * width + x) * 3 + c] =
                    static_cast<std::uint8_t>((sum + samples / 2) / samples);
            }
        }
    }
    return picture;
}

Picture Picture::load(const std::string& path)
{
    // Any file that does not load as PNG yields a default Picture with width 0. Callers treat that
    // as "no picture".
    FIBITMAP* file = FreeImage_Load(FIF_PNG, path.c_str(), 0);
    if (file == nullptr) {
        return {};
    }
    // The conversion makes a separate 24-bit bitmap, so the loaded one is released at once. Each
    // scanline is fetched by row, so any row padding in the bitmap is skipped.
    FIBITMAP* bitmap = FreeImage_ConvertTo24Bits(file);
    FreeImage_Unload(file);
    if (bitmap == nullptr) {
        return {};
    }
    Picture picture{static_cast<int>(FreeImage_GetWidth(bitmap)), static_cast<int>(FreeImage_GetHeight(bitmap)), {}};
    picture.rgb.resize(static_cast<std::size_t>(picture.width) * picture.height * 3);
    for (int y = 0; y < picture.height; ++y) {
        const BYTE* row = FreeImage_GetScanLine(bitmap, y);
        for (int x = 0; x < picture.width; ++x) {
            std::uint8_t* out = &picture.rgb[(static_cast<std::size_t>(y) * picture.width + x) * 3];
            // The FI_RGBA_* offsets give each channel's place within a pixel in FreeImage's
            // layout, which need not be R, G, B.
            out[0] = row[x * 3 + FI_RGBA_RED];
            out[1] = row[x * 3 + FI_RGBA_GREEN];
            out[2] = row[x * 3 + FI_RGBA_BLUE];
        }
    }
    FreeImage_Unload(bitmap);
    return picture;
}

bool Picture::save(const std::string& path) const
{
    FIBITMAP* bitmap = FreeImage_Allocate(width, height, 24);
    if (bitmap == nullptr) {
        return false;
    }
    for (int y = 0; y < height; ++y) {
        BYTE* row = FreeImage_GetScanLine(bitmap, y);
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* in = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            row[x * 3 + FI_RGBA_RED] = in[0];
            row[x * 3 + FI_RGBA_GREEN] = in[1];
            row[x * 3 + FI_RGBA_BLUE] = in[2];
        }
    }
    // FreeImage_Save reports success as nonzero. The bitmap is unloaded whether or not the save
    // worked.
    const bool saved = FreeImage_Save(FIF_PNG, bitmap, path.c_str(), PNG_Z_BEST_COMPRESSION) != 0;
    FreeImage_Unload(bitmap);
    return saved;
}

PictureDifference compare(const Picture& actual, const Picture& reference, int tolerance)
{
    PictureDifference difference;
    // Different sizes, or two empty pictures, return the defaults: a differing share of 1.0, a
    // largest difference of 255 and an empty map. Any tolerance then counts this as a failure.
    if (actual.width != reference.width || actual.height != reference.height || actual.width == 0) {
        return difference;
    }
    difference.map = reference;
    difference.largestChannelDifference = 0;
    const std::size_t pixels = static_cast<std::size_t>(actual.width) * actual.height;
    std::size_t differing = 0;
    for (std::size_t p = 0; p < pixels; ++p) {
        int largest = 0;
        for (std::size_t c = 0; c < 3; ++c) {
            // The bytes are promoted to int, so the difference may go negative before abs.
            largest = std::max(largest, std::abs(actual.rgb[p * 3 + c] - reference.rgb[p * 3 + c]));
        }
        difference.largestChannelDifference = std::max(difference.largestChannelDifference, largest);
        const bool differs = largest > tolerance;
        differing += differs ? 1 : 0;
        for (std::size_t c = 0; c < 3; ++c) {
            std::uint8_t& out = difference.map.rgb[p * 3 + c];
            // A differing pixel turns white. Every other pixel keeps the reference at a quarter of
            // its brightness, so a channel of 200 becomes 50.
            out = differs ? 255 : static_cast<std::uint8_t>(out / 4);
        }
    }
    // This is the share of pixels, from 0 to 1. For example, 576 differing pixels out of 57,600
    // gives 0.01.
    difference.differingShare = static_cast<double>(differing) / static_cast<double>(pixels);
    return difference;
}
