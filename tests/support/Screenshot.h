// Screenshots of an X display read into memory, and the few statistics the show's checks need.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct Pixel {
    std::uint8_t r, g, b;
};

class Screenshot {
public:
    Screenshot() = default;
    // Row 0 first; pixels holds width x height of them.
    Screenshot(int width, int height, std::vector<Pixel> pixels);

    // Grabs the whole screen of the display with ImageMagick's import; empty on failure.
    static Screenshot capture(const std::string& display);

    bool empty() const { return pixels_.empty(); }
    int width() const { return width_; }
    int height() const { return height_; }
    // Row 0 is the top of the screen.
    const Pixel& at(int x, int y) const { return pixels_[static_cast<std::size_t>(y * width_ + x)]; }

    double meanBrightness() const;
    double brightnessSpread() const;
    // Share of the pixels of the rectangle that pass the test.
    double share(int x0, int y0, int x1, int y1, const std::function<bool(const Pixel&)>& test) const;
    // Mean absolute difference of the channels, 0 to 255. NaN when either picture is empty or the
    // sizes differ, so that no comparison with it holds: a failed capture is no change.
    double differenceFrom(const Screenshot& other) const;
    bool save(const std::string& path) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Pixel> pixels_;
};
