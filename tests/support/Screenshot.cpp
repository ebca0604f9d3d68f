#include "tests/support/Screenshot.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>
#include <unistd.h>

#include <FreeImage.h>

#include "tests/support/Process.h"

namespace {

double brightness(const Pixel& p)
{
    return (p.r + p.g + p.b) / 3.0;
}

} // namespace

Screenshot::Screenshot(int width, int height, std::vector<Pixel> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels))
{
}

Screenshot Screenshot::capture(const std::string& display)
{
    char name[] = "/tmp/sablewick-shot-XXXXXX";
    const int fd = mkstemp(name);
    close(fd);
    // Raw PPM: ImageMagick writes it and FreeImage reads it far faster than PNG.
    const std::string path = std::string(name) + ".ppm";
    Screenshot shot;
    if (runCommand("import -display " + display + " -window root " + path + " 2>/dev/null").status == 0) {
        FIBITMAP* loaded = FreeImage_Load(FIF_PPMRAW, path.c_str(), 0);
        FIBITMAP* rgb = loaded != nullptr ? FreeImage_ConvertTo24Bits(loaded) : nullptr;
        if (rgb != nullptr) {
            shot.width_ = static_cast<int>(FreeImage_GetWidth(rgb));
            shot.height_ = static_cast<int>(FreeImage_GetHeight(rgb));
            shot.pixels_.resize(static_cast<std::size_t>(shot.width_ * shot.height_));
            for (int y = 0; y < shot.height_; ++y) {
                const BYTE* line = FreeImage_GetScanLine(rgb, shot.height_ - 1 - y);
                for (int x = 0; x < shot.width_; ++x) {
                    const BYTE* p = line + x * 3;
                    shot.pixels_[static_cast<std::size_t>(y * shot.width_ + x)] = {p[FI_RGBA_RED], p[FI_RGBA_GREEN], p[FI_RGBA_BLUE]};
                }
            }
            FreeImage_Unload(rgb);
        }
        if (loaded != nullptr) {
            FreeImage_Unload(loaded);
        }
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
    if (other.width_ != width_ || other.height_ != height_ || pixels_.empty()) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    double sum = 0;
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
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
        BYTE* line = FreeImage_GetScanLine(bitmap, height_ - 1 - y);
        for (int x = 0; x < width_; ++x) {
            const Pixel& p = at(x, y);
            line[x * 3 + FI_RGBA_RED] = p.r;
            line[x * 3 + FI_RGBA_GREEN] = p.g;
            line[x * 3 + FI_RGBA_BLUE] = p.b;
        }
    }
    const bool saved = FreeImage_Save(FIF_PNG, bitmap, path.c_str(), 0) != 0;
    FreeImage_Unload(bitmap);
    return saved;
}
