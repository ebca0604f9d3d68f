// Encoding of painted images (JPEG through FreeImage, PNG through libpng), and decoding for checks.
#include "tools/assetgen/ImageFile.h"

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include <FreeImage.h>
#include <png.h>

#include "tools/assetgen/FileOutput.h"

namespace {

// Fixed quality, full-resolution chroma (the sky's colour gradients band less), tuned tables.
constexpr int JPEG_FLAGS = 90 | JPEG_SUBSAMPLING_444 | JPEG_OPTIMIZE;

// Lets Bitmap free the FreeImage memory on every throw and return.
struct BitmapDeleter {
    void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
};
using Bitmap = std::unique_ptr<FIBITMAP, BitmapDeleter>;

// Clamps first, so out-of-range paint saturates. 0.5 gives 127.5, which lround makes 128.
BYTE toByte(float v) { return static_cast<BYTE>(std::lround(clamp01(v) * 255.0f)); }

float toUnit(BYTE v) { return static_cast<float>(v) / 255.0f; }

}

void writeJpeg(const Image& image, const std::string& path)
{
    // 24 bits per pixel, as the JPEG has no alpha.
    Bitmap bitmap(FreeImage_Allocate(image.width(), image.height(), 24, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK));
    if (!bitmap) {
        throw std::runtime_error("cannot allocate a bitmap for " + path);
    }
    for (int y = 0; y < image.height(); ++y) {
        // FreeImage keeps the bottom row first; files keep the top row first.
        BYTE* line = FreeImage_GetScanLine(bitmap.get(), image.height() - 1 - y);
        for (int x = 0; x < image.width(); ++x) {
            const Color& c = image.at(x, y);
            // Three bytes per pixel within a row. Rows are fetched one by one because FreeImage
            // pads each scanline.
            BYTE* pixel = line + x * 3;
            pixel[FI_RGBA_RED] = toByte(c.r);
            pixel[FI_RGBA_GREEN] = toByte(c.g);
            pixel[FI_RGBA_BLUE] = toByte(c.b);
        }
    }
    // FreeImage does not create folders, so they are made before saving.
    createParentFolders(path);
    if (!FreeImage_Save(FIF_JPEG, bitmap.get(), path.c_str(), JPEG_FLAGS)) {
        throw std::runtime_error("cannot write " + path);
    }
}

void writePng(const Image& image, const std::string& path, PixelDepth depth)
{
    const int channels = depth == PixelDepth::Rgba32 ? 4 : 3;
    // Top row first.
    std::vector<png_byte> bytes;
    // One push per channel of every pixel, so the buffer never reallocates.
    bytes.reserve(static_cast<std::size_t>(image.width() * image.height() * channels));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const Color& c = image.at(x, y);
            bytes.push_back(toByte(c.r));
            bytes.push_back(toByte(c.g));
            bytes.push_back(toByte(c.b));
            if (channels == 4) {
                bytes.push_back(toByte(c.a));
            }
        }
    }
    // The libpng simplified API needs a zeroed struct with the version set before writing.
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width());
    png.height = static_cast<png_uint_32>(image.height());
    png.format = channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    createParentFolders(path);
    // A row stride of 0 tells libpng that rows are packed at width times channels, as built above.
    if (!png_image_write_to_file(&png, path.c_str(), 0, bytes.data(), 0, nullptr)) {
        // The message lives inside png, so it is copied before png_image_free.
        const std::string message = png.message;
        png_image_free(&png);
        throw std::runtime_error("cannot write " + path + ": " + message);
    }
}

Image readImage(const std::string& path)
{
    // The format is taken from the file's contents, not from its extension.
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
    if (format == FIF_UNKNOWN) {
        throw std::runtime_error("unknown image format: " + path);
    }
    const Bitmap loaded(FreeImage_Load(format, path.c_str(), 0));
    if (!loaded) {
        throw std::runtime_error("cannot read " + path);
    }
    // Recorded before conversion, since every converted bitmap is 32-bit and sources without alpha
    // would otherwise read their padding as alpha.
    const bool hasAlpha = FreeImage_GetBPP(loaded.get()) == 32;
    const Bitmap bitmap(FreeImage_ConvertTo32Bits(loaded.get()));
    const int width = static_cast<int>(FreeImage_GetWidth(bitmap.get()));
    const int height = static_cast<int>(FreeImage_GetHeight(bitmap.get()));
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        // Flips back, so row y of the image is the file's top-down row y, as the writers store it.
        const BYTE* line = FreeImage_GetScanLine(bitmap.get(), height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const BYTE* pixel = line + x * 4;
            image.at(x, y) = {toUnit(pixel[FI_RGBA_RED]), toUnit(pixel[FI_RGBA_GREEN]), toUnit(pixel[FI_RGBA_BLUE]),
                hasAlpha ? toUnit(pixel[FI_RGBA_ALPHA]) : 1.0f};
        }
    }
    return image;
}
