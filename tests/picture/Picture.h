// A small RGB picture of a rendered frame: read back from GL, box-filtered down, stored and
// compared as PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Picture {
    int width = 0;
    int height = 0;
    // RGB, rows from the bottom.
    std::vector<std::uint8_t> rgb;

    // The read frame buffer's (0, 0, width x factor, height x factor) region, each factor x factor
    // block averaged into one pixel.
    static Picture readBack(int width, int height, int factor);
    // Empty (width 0) when the file does not load.
    static Picture load(const std::string& path);
    bool save(const std::string& path) const;
};

struct PictureDifference {
    // Pixels with a channel further than the tolerance from the other picture's.
    double differingShare = 1.0;
    int largestChannelDifference = 255;
    // White where a pixel differs, the reference darkened elsewhere.
    Picture map;
};

// Pictures of different sizes differ everywhere.
PictureDifference compare(const Picture& actual, const Picture& reference, int tolerance);
