// ASCII FBX: "Key: value, value {...}" records, ';' comments, arrays as "*N { a: ... }".
#include "platform/fbx/AsciiParser.h"

#include <charconv>
#include <string_view>

#include "platform/fbx/BinaryParser.h"
#include "platform/fbx/LittleEndian.h"

namespace fbx {

namespace {

// Bounds parseRecord's recursion. Top-level records are depth 0, so 65 nested levels parse and a
// 66th fails.
constexpr int MAX_DEPTH = 64;

// line is where the token starts, after skipped space and comments; an End token carries the line
// where the input ran out.
struct Token {
    enum class Kind { End, Key, Data, Text, Count, Comma, Open, Close };
    Kind kind = Kind::End;
    std::string text;
    size_t line = 0;
};

// Holds a reference to the text, which must outlive it; position_ and line_ only move forward.
class Tokenizer {
public:
    explicit Tokenizer(const std::string& text) : text_(text) {}

    // False with `error` set for an unterminated string.
    bool next(Token& token, std::string& error)
    {
        skipSpaceAndComments();
        token = Token{};
        token.line = line_;
        // Past the end the token stays End, and every later call returns End again.
        if (position_ >= text_.size()) {
            return true;
        }
        const char c = text_[position_];
        if (c == '{' || c == '}' || c == ',') {
            token.kind = c == '{' ? Token::Kind::Open : (c == '}' ? Token::Kind::Close : Token::Kind::Comma);
            ++position_;
            return true;
        }
        if (c == '"') {
            // Strings have no backslash escapes: the next '"' always closes one, and a quote
            // inside is written as &quot;.
            const size_t close = text_.find('"', position_ + 1);
            if (close == std::string::npos) {
                error = "Damaged file: unterminated string on line " + std::to_string(line_);
                return false;
            }
            token.kind = Token::Kind::Text;
            token.text = unescape(std::string_view(text_).substr(position_ + 1, close - position_ - 1));
            // Newlines inside the string are counted, so later tokens still report their true
            // line.
            countLines(position_, close);
            position_ = close + 1;
            return true;
        }
        const size_t start = position_;
        // The first character is never a delimiter here, because space, ':' and ';' were skipped
        // and quotes and braces were handled; so text is never empty.
        while (position_ < text_.size() && !isDelimiter(text_[position_])) {
            ++position_;
        }
        token.text = text_.substr(start, position_ - start);
        // Only a ':' right after the word makes a key: "Vertices:" is a key, while "Vertices :"
        // gives Data and the ':' is skipped later.
        if (position_ < text_.size() && text_[position_] == ':') {
            ++position_;
            token.kind = Token::Kind::Key;
            for (const char k : token.text) {
                if (static_cast<unsigned char>(k) > 0x7F) {
                    error = "Damaged file: a byte above 0x7F in the record name on line " + std::to_string(line_);
                    return false;
                }
            }
        } else if (token.text.size() > 1 && token.text[0] == '*') {
            token.kind = Token::Kind::Count;
            token.text.erase(0, 1);
        } else {
            token.kind = Token::Kind::Data;
        }
        return true;
    }

private:
    static bool isDelimiter(char c)
    {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',' || c == '{' || c == '}' || c == ':' ||
               c == ';' || c == '"';
    }

    // One pass over the string: each "&quot;" becomes '"', and what it became is not read again.
    static std::string unescape(std::string_view quoted)
    {
        // Example: "a&quot;b" gives a"b, and "&quot;quot;" gives "quot;.
        static constexpr std::string_view QUOTE = "&quot;";
        std::string out;
        out.reserve(quoted.size());
        // find restarts on the shortened view, so each search begins just past the previous match.
        for (size_t found = quoted.find(QUOTE); found != std::string_view::npos; found = quoted.find(QUOTE)) {
            out.append(quoted.substr(0, found));
            out += '"';
            quoted.remove_prefix(found + QUOTE.size());
        }
        out.append(quoted);
        return out;
    }

    void countLines(size_t from, size_t to)
    {
        for (size_t i = from; i < to; ++i) {
            line_ += text_[i] == '\n' ? 1 : 0;
        }
    }

    void skipSpaceAndComments()
    {
        while (position_ < text_.size()) {
            const char c = text_[position_];
            if (c == ';') {
                // The newline itself is left for the next pass, which counts it.
                while (position_ < text_.size() && text_[position_] != '\n') {
                    ++position_;
                }
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ':') {
                line_ += c == '\n' ? 1 : 0;
                ++position_;
            } else {
                return;
            }
        }
    }

    const std::string& text_;
    size_t position_ = 0;
    size_t line_ = 1;
};

// An empty string reads as '\0', so it does not start a number.
bool startsNumber(const std::string& s)
{
    const char first = s.empty() ? '\0' : s[0];
    return (first >= '0' && first <= '9') || first == '-' || first == '+' || first == '.';
}

// A '.', an exponent or an 'n' marks a real, which also catches "nan" and "inf"; "1e3" is the real
// 1000, while "-12" is an integer.
bool isReal(const std::string& s)
{
    return s.find_first_of(".eEnN") != std::string::npos;
}

class Parser {
public:
    explicit Parser(const std::string& text) : tokens_(text) {}

    // The top level holds only records: anything other than a key before the end fails.
    bool parseDocument(std::vector<Record>& records)
    {
        if (!advance()) {
            return false;
        }
        while (current_.kind != Token::Kind::End) {
            if (current_.kind != Token::Kind::Key) {
                return unexpected("a record name");
            }
            records.emplace_back();
            if (!parseRecord(records.back(), 0)) {
                return false;
            }
        }
        return true;
    }

    const std::string& error() const { return error_; }

private:
    bool advance() { return tokens_.next(current_, error_); }

    bool fail(const std::string& what)
    {
        // Reports the line of the current token, the one that broke the rule.
        error_ = "Damaged file: " + what + " on line " + std::to_string(current_.line);
        return false;
    }

    bool unexpected(const std::string& expected)
    {
        const std::string found = current_.kind == Token::Kind::End ? "the end of the file" : "'" + current_.text + "'";
        return fail("expected " + expected + ", found " + found);
    }

    // At a Key token: the record's values, then its nested records when a '{' follows.
    bool parseRecord(Record& record, int depth)
    {
        if (depth > MAX_DEPTH) {
            return fail("records nested too deeply");
        }
        record.name = current_.text;
        if (!advance()) {
            return false;
        }
        // Only a count right after the name makes the record an array; a "*N" further along is
        // kept as text.
        if (current_.kind == Token::Kind::Count) {
            return parseArray(record);
        }
        if (!parseValues(record.values)) {
            return false;
        }
        // A record with no '{' ends at its values, and the next token is left for the caller.
        if (current_.kind == Token::Kind::Open) {
            if (!advance()) {
                return false;
            }
            // Children end at the first token that is not a key, and that token must be the
            // closing brace.
            while (current_.kind == Token::Kind::Key) {
                record.children.emplace_back();
                if (!parseRecord(record.children.back(), depth + 1)) {
                    return false;
                }
            }
            if (current_.kind != Token::Kind::Close) {
                return unexpected("'}'");
            }
            if (!advance()) {
                return false;
            }
        }
        return true;
    }

    bool parseValues(std::vector<Value>& values)
    {
        // Commas only re-arm wantValue, so leading, trailing and doubled commas add nothing: "1, ,
        // 2" gives two values, while "1 2" fails.
        bool wantValue = true;
        for (;;) {
            switch (current_.kind) {
            case Token::Kind::Comma:
                // Empty values occur, as in the "Content: ," of embedded media.
                wantValue = true;
                break;
            case Token::Kind::Text:
            case Token::Kind::Data:
            case Token::Kind::Count:
                if (!wantValue) {
                    return unexpected("','");
                }
                if (!appendValue(values)) {
                    return false;
                }
                wantValue = false;
                break;
            // Stops at the first token that is neither a value nor a comma, and leaves it current
            // for parseRecord.
            default:
                return true;
            }
            if (!advance()) {
                return false;
            }
        }
    }

    bool appendValue(std::vector<Value>& values)
    {
        if (current_.kind == Token::Kind::Text) {
            values.push_back(Value::text(current_.text));
            return true;
        }
        if (current_.kind == Token::Kind::Count) {
            // Keeps the star, so the value reads as it was written.
            values.push_back(Value::text("*" + current_.text));
            return true;
        }
        const std::string& s = current_.text;
        if (!startsNumber(s)) {
            // Bare words such as the T of "Shading: T".
            values.push_back(Value::text(s));
            return true;
        }
        if (isReal(s)) {
            double v = 0;
            // Example: "1.2.3" starts like a number but fails here.
            if (!parseNumber(s, v)) {
                return fail("'" + s + "' is not a number");
            }
            values.push_back(Value::float64(v));
        } else {
            int64_t v = 0;
            // Example: "12abc" fails, because from_chars stops before the 'a'; an integer that
            // does not fit in 64 bits fails too.
            if (!parseNumber(s, v)) {
                return fail("'" + s + "' is not a number");
            }
            values.push_back(Value::int64(v));
        }
        return true;
    }

    template <typename T>
    static bool parseNumber(const std::string& s, T& out)
    {
        // from_chars takes a leading '-' but not a '+', so a '+' is stepped over. s is never empty
        // here, because every caller passes a token that has at least one character.
        const char* begin = s.data() + (s[0] == '+' ? 1 : 0);
        const char* end = s.data() + s.size();
        const auto [stop, result] = std::from_chars(begin, end, out);
        // The whole token must be used, and out-of-range values fail through the error code.
        return result == std::errc() && stop == end;
    }

    // At the "*N" of "Key: *N { a: v, v, ... }": one array value of N numbers, read straight into
    // eight-byte elements, integers until the first real turns them all into reals.
    bool parseArray(Record& record)
    {
        const std::string countText = current_.text;
        int64_t count = 0;
        // A negative or non-integer count such as "*1.5" fails.
        if (!parseNumber(countText, count) || count < 0) {
            return fail("a malformed array count '*" + countText + "' in " + record.name);
        }
        if (!advance()) {
            return false;
        }
        std::string elements;
        bool real = false;
        // Three shapes are accepted: "*N { a: ... }", "*N { }" and a bare "*N". The last two have
        // no elements, so N must be 0.
        if (current_.kind == Token::Kind::Open) {
            if (!advance()) {
                return false;
            }
            // A key other than "a" inside the braces stays current and fails as "expected '}'".
            if (current_.kind == Token::Kind::Key && current_.text == "a") {
                if (!advance() || !parseElements(record.name, elements, real)) {
                    return false;
                }
            }
            if (current_.kind != Token::Kind::Close) {
                return unexpected("'}'");
            }
            if (!advance()) {
                return false;
            }
        } else if (current_.kind == Token::Kind::Comma || current_.kind == Token::Kind::Data ||
                   current_.kind == Token::Kind::Text || current_.kind == Token::Kind::Count) {
            // Values after a count that has no braces fail.
            return fail("a malformed array count '*" + countText + "' in " + record.name);
        }
        const size_t found = elements.size() / 8;
        // Every element takes eight bytes whatever its kind, so dividing by 8 counts them; "*3 {
        // a: 1,2 }" finds 2 and fails.
        if (found != static_cast<uint64_t>(count)) {
            return fail("the array " + record.name + " holds " + std::to_string(found) + " values, not " +
                        countText);
        }
        // 'd' when any element was real, else 'l'; both are eight-byte codes of ArrayData.
        record.values.push_back(Value::array(real ? 'd' : 'l', std::move(elements)));
        return true;
    }

    // Comma-separated numbers up to the token after the last one.
    bool parseElements(const std::string& arrayName, std::string& elements, bool& real)
    {
        bool wantValue = true;
        // The increment also runs on continue: after a value wantValue turns false, and after a
        // comma it turns back to true.
        for (;; wantValue = !wantValue) {
            if (current_.kind == Token::Kind::Comma && !wantValue) {
                if (!advance()) {
                    return false;
                }
                continue;
            }
            // A word or string where a number or comma belongs fails. A '}', a key, the end, or a
            // comma where a number is wanted returns, and parseArray checks for the '}'.
            if (current_.kind != Token::Kind::Data || !wantValue) {
                if (current_.kind == Token::Kind::Data || current_.kind == Token::Kind::Text ||
                    current_.kind == Token::Kind::Count) {
                    return fail("a non-numeric element in the array " + arrayName);
                }
                return true;
            }
            const std::string& s = current_.text;
            double d = 0;
            int64_t i = 0;
            // A word that does not start like a number, such as "x", fails.
            if (!startsNumber(s)) {
                return fail("a non-numeric element in the array " + arrayName);
            }
            if (!isReal(s) && parseNumber(s, i)) {
                // Example "1, 2.5, 3": 1 is stored as an integer, 2.5 first turns it into 1.0, and
                // 3 is then stored as 3.0.
                appendLittleEndian(elements, real ? bitCast<uint64_t>(static_cast<double>(i)) : static_cast<uint64_t>(i), 8);
            } else if (isReal(s) && parseNumber(s, d)) {
                if (!real) {
                    realise(elements);
                    real = true;
                }
                appendLittleEndian(elements, bitCast<uint64_t>(d), 8);
            } else {
                return fail("a non-numeric element in the array " + arrayName);
            }
            if (!advance()) {
                return false;
            }
        }
    }

    // The integers read so far become reals in place: both take eight bytes.
    static void realise(std::string& elements)
    {
        // Each eight-byte slot is read back as a signed integer and rewritten as the double of the
        // same value.
        for (size_t at = 0; at < elements.size(); at += 8) {
            const auto integer = static_cast<int64_t>(littleEndianAt(elements, at, 8));
            storeLittleEndian(elements, at, bitCast<uint64_t>(static_cast<double>(integer)), 8);
        }
    }

    Tokenizer tokens_;
    Token current_;
    std::string error_;
};

} // namespace

bool AsciiParser::parse(const std::string& text, Document& out, std::string& error)
{
    // Drops records from an earlier parse; on failure out keeps whatever was read before the
    // error.
    out.records.clear();
    Parser parser(text);
    if (!parser.parseDocument(out.records)) {
        error = parser.error();
        return false;
    }
    // Uses BinaryParser's version range, so ASCII and binary files accept the same versions.
    const Record* header = out.record("FBXHeaderExtension");
    const Record* version = header ? header->child("FBXVersion") : nullptr;
    if (version == nullptr) {
        error = "Not an FBX 7 file: the header has no FBX version";
        return false;
    }
    const int64_t v = version->integer(0);
    if (v < BinaryParser::OLDEST_VERSION || v > BinaryParser::NEWEST_VERSION) {
        error = "Unsupported FBX version " + std::to_string(v);
        return false;
    }
    // The range check above has already bounded v.
    out.version = static_cast<int>(v);
    return true;
}

} // namespace fbx
