/*
 * Checks the font page writer's two outputs, a text description of the glyphs and a page image, by
 * writing them into a temporary folder and reading them back. SetUp writes both files, splits each
 * description line into its first word and key=value pairs, loads the page with FreeImage, and
 * turns every "char" line into a Box of numbers. The tests then check the header lines, that the
 * boxes fit on the page without overlapping, and that the only ink on the page lies inside the
 * boxes. Ink is read through alpha, which turns top-down page rows into FreeImage's bottom-up
 * memory rows.
 */
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <FreeImage.h>
#include <gtest/gtest.h>

#include "tests/support/TempDirectory.h"
#include "tools/assetgen/FontPage.h"

namespace {

// One line of the description: its first word and its key=value words in order.
struct DescriptionLine {
    std::string kind;
    std::map<std::string, std::string> values;
};

// Splits each line on whitespace and splits each later word at its first '='. A word without '='
// gets an empty value, a repeated key keeps its last value, and quotes stay in the value. A file
// that cannot be opened gives an empty vector.
std::vector<DescriptionLine> readDescription(const std::string& path)
{
    std::ifstream in(path);
    std::vector<DescriptionLine> lines;
    std::string text;
    while (std::getline(in, text)) {
        std::istringstream words(text);
        DescriptionLine line;
        words >> line.kind;
        std::string word;
        while (words >> word) {
            const std::size_t equals = word.find('=');
            // For example, "id=65" gives key "id" and value "65", and a bare "x" gives key "x" and
            // value "": substr(0, npos) is the whole word.
            line.values[word.substr(0, equals)] = equals == std::string::npos ? "" : word.substr(equals + 1);
        }
        lines.push_back(line);
    }
    return lines;
}

// The numeric fields of one "char" line, in page pixels with y counted from the top.
struct Box {
    int id, x, y, width, height, xoffset, yoffset, xadvance;
};

class FontPageFilesTest : public ::testing::Test {
protected:
    // The steps must run in this order, since parsing and loading read the files just written. A
    // fatal failure here stops the test before its body runs.
    void SetUp() override
    {
        writeFontPage(folder_.path() + "/");
        lines_ = readDescription(folder_.path() + "/" + FONT_DESCRIPTION_FILE);
        const std::string page = folder_.path() + "/" + FONT_PAGE_FILE;
        // The format is detected from the file itself, and the unique_ptr's Unloader frees the
        // bitmap when the fixture goes.
        page_.reset(FreeImage_Load(FreeImage_GetFileType(page.c_str(), 0), page.c_str(), 0));
        ASSERT_TRUE(page_);
        for (const DescriptionLine& line : lines_) {
            if (line.kind == "char") {
                // at and stoi throw if a key is missing or not a number, so a malformed char line
                // fails the test with an exception.
                auto number = [&](const char* key) { return std::stoi(line.values.at(key)); };
                boxes_.push_back({number("id"), number("x"), number("y"), number("width"), number("height"),
                    number("xoffset"), number("yoffset"), number("xadvance")});
            }
        }
    }

    // Points into lines_, which stays unchanged after SetUp, so the pointer stays valid. It
    // returns nullptr when no line has that kind, and callers dereference it unchecked.
    const DescriptionLine* first(const std::string& kind) const
    {
        for (const DescriptionLine& line : lines_) {
            if (line.kind == kind) {
                return &line;
            }
        }
        return nullptr;
    }

    // Coverage of page pixel (x, y), y counted from the top, read the way the show samples
    // it: v = 1 - y / 256 falls on uploaded row 255 - y, and uploaded row j is FreeImage's
    // row j as it lies in memory.
    int alpha(int x, int y) const
    {
        // Each pixel takes four bytes in a 32-bit page, and FI_RGBA_ALPHA picks the alpha byte for
        // the platform's byte order.
        return FreeImage_GetScanLine(page_.get(), FONT_PAGE_SIZE - 1 - y)[4 * x + FI_RGBA_ALPHA];
    }

    struct Unloader {
        void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
    };

    // Declared first, so it is destroyed last, after page_ has unloaded the bitmap.
    TempDirectory folder_;
    std::vector<DescriptionLine> lines_;
    std::vector<Box> boxes_;
    std::unique_ptr<FIBITMAP, Unloader> page_;
};

TEST_F(FontPageFilesTest, DescriptionHasTheHeaderLinesAndOneCharLinePerPrintableCharacter)
{
    ASSERT_GE(lines_.size(), 4u);
    EXPECT_EQ(lines_[0].kind, "info");
    EXPECT_EQ(lines_[1].kind, "common");
    EXPECT_EQ(lines_[2].kind, "page");
    EXPECT_EQ(lines_[2].values.at("file"), std::string("\"") + FONT_PAGE_FILE + "\"");
    EXPECT_EQ(lines_[3].kind, "chars");
    // 95 characters cover codes 32 through 126.
    EXPECT_EQ(lines_[3].values.at("count"), "95");
    EXPECT_EQ(first("common")->values.at("scaleW"), "256");
    EXPECT_EQ(first("common")->values.at("scaleH"), "256");
    const int lineHeight = std::stoi(first("common")->values.at("lineHeight"));
    EXPECT_GE(lineHeight, 26);
    EXPECT_LE(lineHeight, 30);

    ASSERT_EQ(lines_.size(), 4u + 95u);
    for (std::size_t i = 4; i < lines_.size(); ++i) {
        const DescriptionLine& line = lines_[i];
        EXPECT_EQ(line.kind, "char");
        for (const char* key : {"id", "x", "y", "width", "height", "xoffset", "yoffset", "xadvance", "page", "chnl"}) {
            EXPECT_EQ(line.values.count(key), 1u) << key << " on line " << i;
        }
        EXPECT_EQ(line.values.at("id"), std::to_string(32 + i - 4));
        EXPECT_EQ(line.values.at("page"), "0");
        EXPECT_EQ(line.values.at("chnl"), "15");
    }
}

TEST_F(FontPageFilesTest, GlyphBoxesLieOnThePageApartFromEachOther)
{
    ASSERT_EQ(boxes_.size(), 95u);
    for (const Box& b : boxes_) {
        EXPECT_GE(b.x, 0) << b.id;
        EXPECT_GE(b.y, 0) << b.id;
        EXPECT_LE(b.x + b.width, FONT_PAGE_SIZE) << b.id;
        EXPECT_LE(b.y + b.height, FONT_PAGE_SIZE) << b.id;
        // Monospace: one advance for all, and boxes that start at the pen, so the show's
        // pen step of xadvance - xoffset is the advance.
        EXPECT_EQ(b.xadvance, boxes_.front().xadvance) << b.id;
        EXPECT_EQ(b.xoffset, 0) << b.id;
        // Only the space may have zero width, and the space must have zero width.
        EXPECT_EQ(b.width == 0, b.id == ' ') << b.id;
        for (const Box& o : boxes_) {
            // Boxes are half-open, so boxes that share an edge do not overlap. Zero-width boxes
            // and a box paired with itself are left out.
            const bool overlap = b.id != o.id && b.width > 0 && o.width > 0 && b.x < o.x + o.width && o.x < b.x + b.width
                && b.y < o.y + o.height && o.y < b.y + b.height;
            EXPECT_FALSE(overlap) << b.id << " and " << o.id;
        }
    }
}

TEST_F(FontPageFilesTest, PageIsA32BitImageWhoseInkLiesInTheGlyphBoxes)
{
    ASSERT_EQ(FreeImage_GetBPP(page_.get()), 32u);
    ASSERT_EQ(FreeImage_GetWidth(page_.get()), static_cast<unsigned>(FONT_PAGE_SIZE));
    ASSERT_EQ(FreeImage_GetHeight(page_.get()), static_cast<unsigned>(FONT_PAGE_SIZE));

    // One flag per page pixel, at index y * FONT_PAGE_SIZE + x, set for each pixel covered by some
    // glyph box.
    std::vector<bool> inBox(FONT_PAGE_SIZE * FONT_PAGE_SIZE, false);
    for (const Box& b : boxes_) {
        // The space has no pixels to mark or check.
        if (b.width == 0) {
            continue;
        }
        // Glyph boxes are tight in height: ink on their top and bottom rows.
        auto rowHasInk = [&](int y) {
            for (int x = b.x; x < b.x + b.width; ++x) {
                if (alpha(x, y) > 0) {
                    return true;
                }
            }
            return false;
        };
        EXPECT_TRUE(rowHasInk(b.y)) << "top row of " << b.id;
        EXPECT_TRUE(rowHasInk(b.y + b.height - 1)) << "bottom row of " << b.id;
        for (int y = b.y; y < b.y + b.height; ++y) {
            for (int x = b.x; x < b.x + b.width; ++x) {
                inBox[static_cast<std::size_t>(y * FONT_PAGE_SIZE + x)] = true;
            }
        }
    }
    // Counts inked pixels outside every box, so a single stray pixel fails the test.
    int strayInk = 0;
    for (int y = 0; y < FONT_PAGE_SIZE; ++y) {
        for (int x = 0; x < FONT_PAGE_SIZE; ++x) {
            if (!inBox[static_cast<std::size_t>(y * FONT_PAGE_SIZE + x)] && alpha(x, y) > 0) {
                ++strayInk;
            }
        }
    }
    EXPECT_EQ(strayInk, 0);
}

}
