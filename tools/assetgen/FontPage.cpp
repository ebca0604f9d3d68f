// FreeType rasterisation of the font page, row packing of the glyph boxes, and the description.
#include "tools/assetgen/FontPage.h"

#include <algorithm>
#include <memory>
#include <sstream>
#include <stdexcept>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "tools/assetgen/FileOutput.h"
#include "tools/assetgen/ImageFile.h"

namespace {

// Printable ASCII, 95 glyphs from space to tilde, each written in order as one "char" line.
constexpr int FIRST_CHARACTER = 32;
constexpr int LAST_CHARACTER = 126;
// Free pixels around each box, so that filtering never reaches into a neighbour.
constexpr int SPACING = 2;

// Deleters let unique_ptr release the FreeType objects on every throw below.
struct LibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};

// Places boxes left to right in rows as high as their tallest box.
class RowPacker {
public:
    // Wraps to a new row when the box would pass the right edge. The new row starts below the
    // tallest box of the old one plus SPACING, and the call throws once a box would pass the
    // bottom edge.
    void place(GlyphBox& box)
    {
        if (x_ + box.width > FONT_PAGE_SIZE) {
            x_ = SPACING;
            y_ += rowHeight_ + SPACING;
            rowHeight_ = 0;
        }
        if (y_ + box.height > FONT_PAGE_SIZE) {
            throw std::runtime_error("the glyphs do not fit on the font page");
        }
        box.x = x_;
        box.y = y_;
        x_ += box.width + SPACING;
        rowHeight_ = std::max(rowHeight_, box.height);
    }

private:
    int x_ = SPACING;
    int y_ = SPACING;
    int rowHeight_ = 0;
};

}

FontPage rasteriseFontPage(const std::string& fontFile, int pixelSize)
{
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0) {
        throw std::runtime_error("cannot start FreeType");
    }
    const std::unique_ptr<FT_LibraryRec_, LibraryDeleter> library(rawLibrary);
    FT_Face rawFace = nullptr;
    if (FT_New_Face(library.get(), fontFile.c_str(), 0, &rawFace) != 0) {
        throw std::runtime_error("cannot read the font " + fontFile);
    }
    // Declared after the library, so it is destroyed first: FT_Done_Face runs before
    // FT_Done_FreeType.
    const std::unique_ptr<FT_FaceRec_, FaceDeleter> face(rawFace);
    if (FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        throw std::runtime_error("cannot size the font " + fontFile);
    }

    FontPage font;
    font.faceName = std::string(face->family_name) + " " + face->style_name;
    font.pixelSize = pixelSize;
    // FreeType size metrics are 26.6 fixed point, and the shift keeps the whole pixels, dropping
    // the fraction.
    font.lineHeight = static_cast<int>(face->size->metrics.height >> 6);
    font.base = static_cast<int>(face->size->metrics.ascender >> 6);

    RowPacker packer;
    for (int id = FIRST_CHARACTER; id <= LAST_CHARACTER; ++id) {
        if (FT_Load_Char(face.get(), static_cast<FT_ULong>(id), FT_LOAD_RENDER) != 0) {
            throw std::runtime_error("cannot render character " + std::to_string(id));
        }
        const FT_GlyphSlot glyph = face->glyph;
        const FT_Bitmap& bitmap = glyph->bitmap;
        GlyphBox box;
        box.id = id;
        // Rounds the 26.6 advance to the nearest pixel: 14.5 px is 928, and (928 + 32) >> 6 = 15.
        box.xadvance = static_cast<int>((glyph->advance.x + 32) >> 6);
        if (bitmap.width > 0 && bitmap.rows > 0) {
            // The box reaches from the pen to the bitmap's right edge; columns left of the
            // pen (none in this monospace face) are dropped.
            box.width = std::max(0, glyph->bitmap_left + static_cast<int>(bitmap.width));
            box.height = static_cast<int>(bitmap.rows);
            // Rows from the line top down to the glyph top. With base 19 and bitmap_top 17, the
            // glyph starts 2 rows down.
            box.yoffset = font.base - glyph->bitmap_top;
            packer.place(box);
            for (int row = 0; row < box.height; ++row) {
                // Steps by pitch, not width, because FreeType rows may be padded.
                const unsigned char* coverage = bitmap.buffer + row * bitmap.pitch;
                for (int column = 0; column < static_cast<int>(bitmap.width); ++column) {
                    const int x = glyph->bitmap_left + column;
                    // Skips columns left of the pen, matching a box that starts at the pen.
                    if (x >= 0) {
                        font.page.at(box.x + x, box.y + row).a = static_cast<float>(coverage[column]) / 255.0f;
                    }
                }
            }
        }
        // Glyphs with no bitmap, such as the space, keep a zero box but still record their
        // advance.
        font.glyphs.push_back(box);
    }
    return font;
}

std::string fontDescription(const FontPage& font)
{
    std::ostringstream text;
    text << "info face=\"" << font.faceName << "\" size=" << font.pixelSize
         << " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=" << SPACING
         << "," << SPACING << "\n";
    text << "common lineHeight=" << font.lineHeight << " base=" << font.base << " scaleW=" << FONT_PAGE_SIZE
         << " scaleH=" << FONT_PAGE_SIZE << " pages=1 packed=0\n";
    text << "page id=0 file=\"" << FONT_PAGE_FILE << "\"\n";
    // One count for every glyph pushed, 95 for the range above.
    text << "chars count=" << font.glyphs.size() << "\n";
    for (const GlyphBox& g : font.glyphs) {
        text << "char id=" << g.id << " x=" << g.x << " y=" << g.y << " width=" << g.width << " height=" << g.height
             << " xoffset=" << g.xoffset << " yoffset=" << g.yoffset << " xadvance=" << g.xadvance
             << " page=0 chnl=15\n";
    }
    return text.str();
}

void writeFontPage(const std::string& fontFolder)
{
    // The page is rasterised from FONT_SOURCE, whatever the output file names say.
    const FontPage font = rasteriseFontPage(FONT_SOURCE, FONT_PIXEL_SIZE);
    writeFile(fontFolder + FONT_DESCRIPTION_FILE, fontDescription(font));
    // The file's top row is the page's y = 0: the show uploads the bottom row first and
    // samples row y at v = 1 - y / 256.
    writePng(font.page, fontFolder + FONT_PAGE_FILE, PixelDepth::Rgba32);
}
