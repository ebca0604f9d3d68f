// The bitmap font: glyphs 32 to 126 rasterised onto one page image, and the text description
// that places them.
#pragma once

#include <string>
#include <vector>

#include "tools/assetgen/Image.h"

constexpr int FONT_PAGE_SIZE = 256;
// A line 28 page pixels high: about 50 screen pixels at 300 page pixels per clip-space unit.
constexpr int FONT_PIXEL_SIZE = 24;
constexpr const char* FONT_SOURCE = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
constexpr const char* FONT_DESCRIPTION_FILE = "ubuntu_mono_regular.fnt";
constexpr const char* FONT_PAGE_FILE = "ubuntu_mono_regular_0.png";

// Where a glyph lies on the page and how it sits on the line, in page pixels, y downward.
// Every box starts at the pen position (xoffset 0): the drawing code moves its pen by
// xadvance - xoffset, which is then the advance itself.
struct GlyphBox {
    int id = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int xoffset = 0;
    int yoffset = 0;
    int xadvance = 0;
};

struct FontPage {
    std::string faceName;
    int pixelSize = 0;
    int lineHeight = 0;
    int base = 0;
    // White glyphs with their coverage in alpha, transparent elsewhere.
    Image page{FONT_PAGE_SIZE, FONT_PAGE_SIZE, Color{1.0f, 1.0f, 1.0f, 0.0f}};
    std::vector<GlyphBox> glyphs;
};

// Throws std::runtime_error when the font cannot be read or the glyphs do not fit the page.
FontPage rasteriseFontPage(const std::string& fontFile, int pixelSize);

// The text description ("info", "common", "page", "chars" and one "char" line per glyph).
std::string fontDescription(const FontPage& font);

// The description and the 32-bit page image in the given folder.
void writeFontPage(const std::string& fontFolder);
