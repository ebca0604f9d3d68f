/*
 * Turns a screen grab into pixels in memory and measures them: capture() has ImageMagick's import
 * write the display's root window as a PPM file, which readPpm loads in a single read into a
 * Screenshot whose rows run from the top. All statistics walk the same row-major pixel vector,
 * with brightness as the plain mean of the three channels, and save() writes the pixels back out
 * as a PNG through FreeImage.
 */
#include "tests/support/Screenshot.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <utility>
#include <unistd.h>

#include <FreeImage.h>

#include "tests/support/Process.h"

namespace {

// Unweighted, so a pixel of (30, 60, 90) has brightness 60.
double brightness(const Pixel& p)
{
    return (p.r + p.g + p.b) / 3.0;
}

// A binary PPM of 8-bit channels ("P6", width, height, 255, one blank, then the rows from the top)
// read in one piece: its pixels are laid out as ours are. Empty if the file is anything else.
Screenshot readPpm(const std::string& path)
{
    static_assert(sizeof(Pixel) == 3, "a pixel is its three channel bytes");
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int width = 0;
    int height = 0;
    int maxValue = 0;
    in >> magic >> width >> height >> maxValue;
    // Consumes the single blank after 255, so that the next read starts at the first pixel byte.
    in.get();
    if (!in || magic != "P6" || maxValue != 255 || width <= 0 || height <= 0) {
        return {};
    }
    std::vector<Pixel> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // The static_assert lets all rows be read straight into the vector; a short file leaves the
    // stream failed and the picture empty.
    in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size() * sizeof(Pixel)));
    if (!in) {
        return {};
    }
    return Screenshot(width, height, std::move(pixels));
}

} // namespace

Screenshot::Screenshot(int width, int height, std::vector<Pixel> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels))
{
}

Screenshot Screenshot::capture(const std::string& display)
{
    // mkstemp reserves a unique name; import writes to that name plus .ppm, since the extension
    // chooses its output format, and both files are removed below.
    char name[] = "/tmp/sablewick-shot-XXXXXX";
    const int fd = mkstemp(name);
    close(fd);
    const std::string path = std::string(name) + ".ppm";
    Screenshot shot;
    // Only a zero exit status from import leads to a read; otherwise shot stays empty.
    if (runCommand("import -display " + display + " -window root -depth 8 " + path + " 2>/dev/null").status == 0) {
        shot = readPpm(path);
    }
    unlink(name);
    unlink(path.c_str());
    return shot;
}

double Screenshot::meanBrightness() const
{
    double sum = 0;
    for (const Pixel& p : pixels_) {
        sum += brightness(p);
    }
    return pixels_.empty() ? 0 : sum / static_cast<double>(pixels_.size());
}

double Screenshot::brightnessSpread() const
{
    // The population standard deviation of brightness: pixels of 50 and 150 have a mean of 100 and
    // a spread of 50.
    const double mean = meanBrightness();
    double sum = 0;
    for (const Pixel& p : pixels_) {
        sum += (brightness(p) - mean) * (brightness(p) - mean);
    }
    return pixels_.empty() ? 0 : std::sqrt(sum / static_cast<double>(pixels_.size()));
}

double Screenshot::share(int x0, int y0, int x1, int y1, const std::function<bool(const Pixel&)>& test) const
{
    long passed = 0;
    long total = 0;
    // The rectangle is half-open and cut off at the picture's width and height; a test that passes
    // 3 of 4 counted pixels gives 0.75, and no counted pixels give 0.
    for (int y = y0; y < y1 && y < height_; ++y) {
        for (int x = x0; x < x1 && x < width_; ++x) {
            ++total;
            passed += test(at(x, y)) ? 1 : 0;
        }
    }
    return total == 0 ? 0 : static_cast<double>(passed) / static_cast<double>(total);
}

double Screenshot::differenceFrom(const Screenshot& other) const
{
    // An empty other picture has a size of 0 by 0, so it also ends here when this one is not
    // empty.
    if (other.width_ != width_ || other.height_ != height_ || pixels_.empty()) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    double sum = 0;
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        // Pixels of (10, 20, 30) and (13, 20, 24) differ by (3 + 0 + 6) / 3 = 3.
        sum += std::abs(pixels_[i].r - other.pixels_[i].r) + std::abs(pixels_[i].g - other.pixels_[i].g)
            + std::abs(pixels_[i].b - other.pixels_[i].b);
    }
    return sum / (3.0 * static_cast<double>(pixels_.size()));
}

bool Screenshot::save(const std::string& path) const
{
    FIBITMAP* bitmap = FreeImage_Allocate(width_, height_, 24);
    if (bitmap == nullptr) {
        return false;
    }
    for (int y = 0; y < height_; ++y) {
        // FreeImage stores scanlines from the bottom up, so row y goes to scanline height - 1 - y.
        BYTE* line = FreeImage_GetScanLine(bitmap, height_ - 1 - y);
        for (int x = 0; x < width_; ++x) {
            const Pixel& p = at(x, y);
            // The FI_RGBA_* constants give each channel's byte position within FreeImage's 24-bit
            // pixel, which depends on the platform's byte order.
            line[x * 3 + FI_RGBA_RED] = p.r;
            line[x * 3 + FI_RGBA_GREEN] = p.g;
            line[x * 3 + FI_RGBA_BLUE] = p.b;
        }
    }
    // The bitmap is unloaded whether or not the save succeeded.
    const bool saved = FreeImage_Save(FIF_PNG, bitmap, path.c_str(), 0) != 0;
    FreeImage_Unload(bitmap);
    return saved;
}
