// The font description format, one small description file per case, checked over the whole table.
#include <array>
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "renderer/font/FontDescription.h"
#include "tests/support/TempDirectory.h"

namespace {

// Prints every field by name, so a mismatch shows exactly which field differs without relying on
// Glyph having an equality operator.
std::string describe(const Glyph& g)
{
    std::ostringstream text;
    text << "id=" << g.id << " x=" << g.x << " y=" << g.y << " width=" << g.width << " height=" << g.height
         << " xoffset=" << g.xoffset << " yoffset=" << g.yoffset << " xadvance=" << g.xadvance << " page=" << g.page
         << " chnl=" << g.chnl;
    return text.str();
}

// operator[] on the by-value map inserts 0 for any key not given, so unnamed fields are zero,
// matching what the parser leaves untouched.
Glyph glyphWith(std::int32_t id, std::map<std::string, std::int32_t> fields)
{
    Glyph g;
    g.id = id;
    g.x = fields["x"];
    g.y = fields["y"];
    g.width = fields["width"];
    g.height = fields["height"];
    g.xoffset = fields["xoffset"];
    g.yoffset = fields["yoffset"];
    g.xadvance = fields["xadvance"];
    g.page = fields["page"];
    g.chnl = fields["chnl"];
    return g;
}

// Every glyph not listed must stay all zero.
void expectTable(const FontDescription& description, const std::map<int, Glyph>& filled)
{
    // Walks every code in the table; each one not in filled must equal a value-initialised Glyph.
    for (int code = 0; code < FONT_GLYPH_COUNT; ++code) {
        const auto entry = filled.find(code);
        const Glyph expected = entry != filled.end() ? entry->second : Glyph{};
        EXPECT_EQ(describe(description.glyph(static_cast<unsigned char>(code))), describe(expected))
            << "glyph " << code;
    }
}

// characterCount is what the chars count line should give; glyphs lists only the non-zero table
// entries, keyed by code.
struct Case {
    const char* name;
    const char* text;
    std::int32_t characterCount;
    std::map<int, Glyph> glyphs;
};

} // namespace

TEST(FontDescriptionTest, ReadsCharsAndCharLinesByTheirRules)
{
    // A bare key with no = still sets its field to 0: "foo height=3 width" clears width, and "y"
    // on the second CR line clears the 7. In "x=5=6 y==7" the value after the first = is parsed as
    // a number, so x gets 5 and y gets 0.
    const Case cases[] = {
        {"chars count", "chars count=95\n", 95, {}},
        {"chars count with sign and trailing text", "chars count=-12abc\n", -12, {}},
        {"chars count that is not a number", "chars count=abc\n", 0, {}},
        {"chars without a value", "chars count\n", 0, {}},
        {"chars count does not limit the char lines", "chars count=1\nchar id=65 x=1\nchar id=66 x=2\n", 1,
            {{65, glyphWith(65, {{"x", 1}})}, {66, glyphWith(66, {{"x", 2}})}}},
        {"every field, keys in any order",
            "char id=65 xadvance=7 chnl=15 y=2 x=1 page=3 yoffset=-4 xoffset=5 height=11 width=10\n", 0,
            {{65, glyphWith(65, {{"x", 1}, {"y", 2}, {"width", 10}, {"height", 11}, {"xoffset", 5},
                                    {"yoffset", -4}, {"xadvance", 7}, {"page", 3}, {"chnl", 15}})}}},
        {"unknown, differently cased and partial keys are skipped",
            "char id=65 letter=\"A\" X=9 xx=9 xoff=9 id=66 x=1\n", 0, {{65, glyphWith(65, {{"x", 1}})}}},
        {"a word without = is its own key", "char id=65 width=5 foo height=3 width\n", 0,
            {{65, glyphWith(65, {{"height", 3}})}}},
        {"the first value names the glyph whatever its key", "char code=66 x=5\n", 0,
            {{66, glyphWith(66, {{"x", 5}})}}},
        {"a key given twice keeps its last value", "char id=65 x=1 y=4 x=2\n", 0,
            {{65, glyphWith(65, {{"x", 2}, {"y", 4}})}}},
        {"values split at the first =", "char id=65 x=5=6 y==7\n", 0, {{65, glyphWith(65, {{"x", 5}})}}},
        {"signs, leading digits and non-numeric values", "char id=65 x=-3 y=+4 width=12px height=9 height=abc\n", 0,
            {{65, glyphWith(65, {{"x", -3}, {"y", 4}, {"width", 12}})}}},
        {"values beyond 32 bits saturate", "char id=65 x=99999999999999999999 y=-3000000000\n", 0,
            {{65, glyphWith(65, {{"x", 2147483647}, {"y", -2147483647 - 1}})}}},
        {"carriage returns end words", "chars count=2\r\nchar id=65 y=7\r\nchar id=65 x=1 y\r\n", 2,
            {{65, glyphWith(65, {{"x", 1}})}}},
        {"a last line without newline", "char id=65 x=1\nchar id=66 x=2", 0,
            {{65, glyphWith(65, {{"x", 1}})}, {66, glyphWith(66, {{"x", 2}})}}},
        {"ids outside the table are skipped whole",
            "char id=256 x=5\nchar id=300 x=6\nchar id=-1 x=7\nchar id=99999999999 x=8\nchar id=255 x=9\n", 0,
            {{255, glyphWith(255, {{"x", 9}})}}},
        {"a non-numeric first value fills glyph 0", "char id=abc x=5\n", 0, {{0, glyphWith(0, {{"x", 5}})}}},
        {"later lines overwrite only what they name", "char id=65 x=1 y=2\nchar id=65 y=3\n", 0,
            {{65, glyphWith(65, {{"x", 1}, {"y", 3}})}}},
        {"words may be indented and spaced by tabs", "  \tchar\tid=65  x=4\n", 0, {{65, glyphWith(65, {{"x", 4}})}}},
        {"other lines are skipped",
            "info face=\"Mono\" size=32\ncommon lineHeight=10\npage id=0 file=\"page.png\"\n\n"
            "kerning first=65 second=66 amount=-1\nCHAR id=65 x=3\ncharx id=65 x=4\nChars count=9\n",
            0, {}},
    };
    for (const Case& c : cases) {
        // Failures inside the loop carry the case name.
        SCOPED_TRACE(c.name);
        // A fresh directory per case keeps the same file name from colliding between cases.
        TempDirectory directory;
        // A fresh description per case is needed because later lines overwrite only the fields
        // they name, so reusing one would carry glyphs over.
        FontDescription description;
        description.parse(directory.write("font.fnt", c.text));
        EXPECT_EQ(description.characterCount(), c.characterCount);
        expectTable(description, c.glyphs);
    }
}

TEST(FontDescriptionTest, MissingFileReadsAsEmpty)
{
    TempDirectory directory;
    FontDescription description;
    // The path names a file that is never written; parsing it must leave the count at 0 and the
    // whole table zero.
    description.parse(directory.file("absent.fnt"));
    EXPECT_EQ(description.characterCount(), 0);
    expectTable(description, {});
}
