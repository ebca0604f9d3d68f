// One entry of the bitmap font's glyph table, in page pixels with y counted downward.
#pragma once

#include <cstdint>

struct Glyph {
    std::int32_t id = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t xoffset = 0;
    std::int32_t yoffset = 0;
    std::int32_t xadvance = 0;
    std::int32_t page = 0;
    std::int32_t chnl = 0;
};
