// Parser of the line-oriented font description: words split by white space, "key=value" pairs.
#include "renderer/font/FontDescription.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <limits>
#include <sstream>

namespace {

// Maps each key of a char line to the Glyph member it sets; keys not listed here, id among them,
// are ignored by the loop in parseChar.
const struct {
    const char* key;
    std::int32_t Glyph::*field;
} GLYPH_FIELDS[] = {
    {"x", &Glyph::x},
    {"y", &Glyph::y},
    {"width", &Glyph::width},
    {"height", &Glyph::height},
    {"xoffset", &Glyph::xoffset},
    {"yoffset", &Glyph::yoffset},
    {"xadvance", &Glyph::xadvance},
    {"page", &Glyph::page},
    {"chnl", &Glyph::chnl},
};

struct KeyValue {
    std::string key;
    std::string value;
};

// A word without "=" is all key and has an empty value.
KeyValue split(const std::string& word)
{
    const std::size_t equals = word.find('=');
    if (equals == std::string::npos) {
        // For example "char" gives key "char" and value "", which readDecimal reads as 0.
        return {word, ""};
    }
    return {word.substr(0, equals), word.substr(equals + 1)};
}

// Optional sign and leading digits, saturated so that no text can overflow.
std::int64_t readDecimal(const std::string& text)
{
    // The cap of 2^40 keeps value * 10 from overflowing 64 bits; readInt32 then clamps to 32 bits.
    constexpr std::int64_t LIMIT = std::int64_t{1} << 40;
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        i = 1;
    }
    std::int64_t value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0; ++i) {
        // Digits stop at the first non-digit: "12px" reads as 12, and "-" and "" read as 0.
        value = std::min(value * 10 + (text[i] - '0'), LIMIT);
    }
    return negative ? -value : value;
}

std::int32_t readInt32(const std::string& text)
{
    constexpr std::int64_t LOW = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t HIGH = std::numeric_limits<std::int32_t>::max();
    // "99999999999" clamps to 2147483647 and "-99999999999" to -2147483648.
    return static_cast<std::int32_t>(std::min(std::max(readDecimal(text), LOW), HIGH));
}

std::string nextWord(std::istream& words)
{
    std::string word;
    // Returns "" when the line has no more words, which matches no keyword.
    words >> word;
    return word;
}

} // namespace

void FontDescription::parse(const std::string& path)
{
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        parseLine(line);
    }
}

void FontDescription::parseLine(const std::string& line)
{
    std::istringstream words(line);
    const std::string first = nextWord(words);
    // Lines are told apart by their first word only; any other first word skips the line.
    if (first == "chars") {
        // Only the first pair after chars is read, whatever its key: "chars count=95" gives 95.
        characterCount_ = readInt32(split(nextWord(words)).value);
    } else if (first == "char") {
        parseChar(words);
    }
}

void FontDescription::parseChar(std::istream& words)
{
    // The first pair names the glyph whatever its key; negative codes fall outside the table too.
    const std::int64_t id = readDecimal(split(nextWord(words)).value);
    if (id < 0 || id >= FONT_GLYPH_COUNT) {
        return;
    }
    // A repeated id overwrites the same slot, keeping the fields the later line leaves out.
    Glyph& glyph = glyphs_[static_cast<std::size_t>(id)];
    glyph.id = static_cast<std::int32_t>(id);
    std::string word;
    while (words >> word) {
        const KeyValue pair = split(word);
        for (const auto& field : GLYPH_FIELDS) {
            if (pair.key == field.key) {
                // A key given twice keeps its last value.
                glyph.*field.field = readInt32(pair.value);
            }
        }
    }
}
