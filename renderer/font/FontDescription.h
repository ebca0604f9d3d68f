// The glyph table and character count of a bitmap font, read from its text description.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>

#include "renderer/font/Glyph.h"

// One glyph per unsigned byte of text.
constexpr int FONT_GLYPH_COUNT = 256;

class FontDescription {
public:
    // Reads the "chars" and "char" lines of a description over the current table; a file that
    // does not open reads as empty. Every number in the file is an optional sign and the leading
    // digits of its value (0 when there are none), kept within 32 bits.
    void parse(const std::string& path);

    std::int32_t characterCount() const { return characterCount_; }
    const Glyph& glyph(unsigned char code) const { return glyphs_[code]; }

private:
    void parseLine(const std::string& line);
    void parseChar(std::istream& words);

    std::int32_t characterCount_ = 0;
    std::array<Glyph, FONT_GLYPH_COUNT> glyphs_{};
};
