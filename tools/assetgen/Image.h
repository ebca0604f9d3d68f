// A picture of floating-point RGBA pixels, top row first, that the painters fill.
#pragma once

#include <algorithm>
#include <cstddef>
#include <thread>
#include <vector>

#include "tools/assetgen/Color.h"

class Image {
public:
    Image(int width, int height, Color fill = {}) :
        width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill)
    {
    }

    int width() const { return width_; }
    int height() const { return height_; }

    Color& at(int x, int y) { return pixels_[index(x, y)]; }
    const Color& at(int x, int y) const { return pixels_[index(x, y)]; }

    // Sets every pixel to paint(u, v), the pixel centre in [0, 1) from the top-left corner. Rows
    // are shared out over threads: the painter must be a pure function of (u, v).
    template <class Painter>
    void paint(const Painter& paint)
    {
        const unsigned threadCount = std::max(1u, std::thread::hardware_concurrency());
        std::vector<std::thread> threads;
        for (unsigned first = 0; first < threadCount; ++first) {
            threads.emplace_back([this, &paint, first, threadCount] {
                for (int y = static_cast<int>(first); y < height_; y += static_cast<int>(threadCount)) {
                    for (int x = 0; x < width_; ++x) {
                        at(x, y) = paint((static_cast<float>(x) + 0.5f) / static_cast<float>(width_),
                            (static_cast<float>(y) + 0.5f) / static_cast<float>(height_));
                    }
                }
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
    }

private:
    std::size_t index(int x, int y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
    }

    int width_;
    int height_;
    std::vector<Color> pixels_;
};
