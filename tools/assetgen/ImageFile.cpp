// FreeImage encoding of painted images, and decoding for checks.
#include "tools/assetgen/ImageFile.h"

#include <cmath>
#include <memory>
#include <stdexcept>

#include <FreeImage.h>

#include "tools/assetgen/FileOutput.h"

namespace {

// Fixed quality, full-resolution chroma (the sky's colour gradients band less), tuned tables.
constexpr int JPEG_FLAGS = 90 | JPEG_SUBSAMPLING_444 | JPEG_OPTIMIZE;

struct BitmapDeleter {
    void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
};
using Bitmap = std::unique_ptr<FIBITMAP, BitmapDeleter>;

BYTE toByte(float v) { return static_cast<BYTE>(std::lround(clamp01(v) * 255.0f)); }

float toUnit(BYTE v) { return static_cast<float>(v) / 255.0f; }

// Byte positions of red and blue within a FreeImage pixel for a file type.
struct ChannelOrder {
    int red;
    int blue;
};

ChannelOrder channelOrder(FREE_IMAGE_FORMAT format)
{
    if (format == FIF_PNG) {
        return {FI_RGBA_BLUE, FI_RGBA_RED};
    }
    return {FI_RGBA_RED, FI_RGBA_BLUE};
}

void save(const Image& image, const std::string& path, FREE_IMAGE_FORMAT format, PixelDepth depth, int flags)
{
    const int bytesPerPixel = depth == PixelDepth::Rgba32 ? 4 : 3;
    Bitmap bitmap(FreeImage_Allocate(image.width(), image.height(), bytesPerPixel * 8,
        FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK));
    if (!bitmap) {
        throw std::runtime_error("cannot allocate a bitmap for " + path);
    }
    const ChannelOrder order = channelOrder(format);
    for (int y = 0; y < image.height(); ++y) {
        // FreeImage keeps the bottom row first; files keep the top row first.
        BYTE* line = FreeImage_GetScanLine(bitmap.get(), image.height() - 1 - y);
        for (int x = 0; x < image.width(); ++x) {
            const Color& c = image.at(x, y);
            BYTE* pixel = line + x * bytesPerPixel;
            pixel[order.red] = toByte(c.r);
            pixel[FI_RGBA_GREEN] = toByte(c.g);
            pixel[order.blue] = toByte(c.b);
            if (bytesPerPixel == 4) {
                pixel[FI_RGBA_ALPHA] = toByte(c.a);
            }
        }
    }
    createParentFolders(path);
    if (!FreeImage_Save(format, bitmap.get(), path.c_str(), flags)) {
        throw std::runtime_error("cannot write " + path);
    }
}

}

void writeJpeg(const Image& image, const std::string& path)
{
    save(image, path, FIF_JPEG, PixelDepth::Rgb24, JPEG_FLAGS);
}

void writePng(const Image& image, const std::string& path, PixelDepth depth)
{
    save(image, path, FIF_PNG, depth, PNG_Z_BEST_COMPRESSION);
}

Image readImage(const std::string& path)
{
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
    if (format == FIF_UNKNOWN) {
        throw std::runtime_error("unknown image format: " + path);
    }
    const Bitmap loaded(FreeImage_Load(format, path.c_str(), 0));
    if (!loaded) {
        throw std::runtime_error("cannot read " + path);
    }
    const bool hasAlpha = FreeImage_GetBPP(loaded.get()) == 32;
    const Bitmap bitmap(FreeImage_ConvertTo32Bits(loaded.get()));
    const int width = static_cast<int>(FreeImage_GetWidth(bitmap.get()));
    const int height = static_cast<int>(FreeImage_GetHeight(bitmap.get()));
    const ChannelOrder order = channelOrder(format);
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        const BYTE* line = FreeImage_GetScanLine(bitmap.get(), height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const BYTE* pixel = line + x * 4;
            image.at(x, y) = {toUnit(pixel[order.red]), toUnit(pixel[FI_RGBA_GREEN]), toUnit(pixel[order.blue]),
                hasAlpha ? toUnit(pixel[FI_RGBA_ALPHA]) : 1.0f};
        }
    }
    return image;
}
