// Binary: header, records with absolute end offsets, the end marker and the footer.
// ASCII: "Key: values {" blocks, arrays as "*N { a: ... }", object names as "Class::Name".
#include "tools/fbxwriter/RecordEncoder.h"

#include <charconv>
#include <cstring>

#include <zlib.h>

namespace fbxwriter {

namespace {

using fbx::Record;
using fbx::Value;

// Fixed byte sequences written verbatim; the explicit lengths keep embedded zero bytes that a
// plain C string would cut off.
const std::string SIGNATURE("Kaydara FBX Binary  \0\x1a\0", 23);
const std::string FOOTER_ID("\xfa\xbc\xab\x09\xd0\xc8\xd4\x66\xb1\x76\xfb\x83\x1c\xf7\x26\x7e", 16);
const std::string FOOTER_MAGIC("\xf8\x5a\x8c\x6a\xde\xf5\xd9\x7e\xec\xe9\x0c\xe3\x75\x8f\x29\x0b", 16);

// Writes one binary document into out_ in a single pass: each record's header fields are reserved
// as zeros and patched once its body is written, since only then is the end offset known. wide_
// picks 8-byte header fields over 4-byte ones.
class BinaryEncoder {
public:
    BinaryEncoder(bool wide, bool compress) : wide_(wide), compress_(compress) {}

    std::string encode(const fbx::Document& document)
    {
        // The 23-byte signature plus this 4-byte version put the first record at offset 27.
        out_ = SIGNATURE;
        putUnsigned(4, static_cast<uint64_t>(document.version));
        for (const Record& r : document.records) {
            putRecord(r);
        }
        // A null record after the top-level records ends the record list.
        out_.append(nullRecordSize(), '\0');
        putFooter(static_cast<uint32_t>(document.version));
        return std::move(out_);
    }

private:
    size_t headerWidth() const { return wide_ ? 8 : 4; }
    // An all-zero record of three header fields plus a zero name-length byte: 3*4+1 = 13, or 3*8+1
    // = 25.
    size_t nullRecordSize() const { return wide_ ? 25 : 13; }

    // Little-endian: the lowest byte goes first, and bytes above width are dropped.
    void putUnsigned(size_t width, uint64_t v)
    {
        for (size_t i = 0; i < width; ++i) {
            out_.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
        }
    }

    void patchUnsigned(size_t at, size_t width, uint64_t v)
    {
        for (size_t i = 0; i < width; ++i) {
            out_[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
        }
    }

    void putRecord(const Record& r)
    {
        const size_t start = out_.size();
        // Placeholders for end offset, value count and value byte length, filled in by the patches
        // below.
        out_.append(3 * headerWidth(), '\0');
        out_.push_back(static_cast<char>(r.name.size()));
        out_ += r.name;
        const size_t propertiesStart = out_.size();
        for (const Value& v : r.values) {
            putValue(v);
        }
        const size_t propertyBytes = out_.size() - propertiesStart;
        // Exporters end a nested list, and any record without values, with a null record.
        if (!r.children.empty() || r.values.empty()) {
            for (const Record& c : r.children) {
                putRecord(c);
            }
            out_.append(nullRecordSize(), '\0');
        }
        patchUnsigned(start, headerWidth(), out_.size());
        patchUnsigned(start + headerWidth(), headerWidth(), r.values.size());
        patchUnsigned(start + 2 * headerWidth(), headerWidth(), propertyBytes);
    }

    void putValue(const Value& v)
    {
        // Each value starts with its one-character type code, then its little-endian payload.
        out_.push_back(v.code());
        switch (v.code()) {
        case 'Y':
            putUnsigned(2, static_cast<uint64_t>(v.asInteger()));
            break;
        case 'C':
            putUnsigned(1, v.asInteger() != 0 ? 1 : 0);
            break;
        case 'I':
            putUnsigned(4, static_cast<uint64_t>(v.asInteger()));
            break;
        case 'L':
            putUnsigned(8, static_cast<uint64_t>(v.asInteger()));
            break;
        case 'F':
            putUnsigned(4, floatBits(static_cast<float>(v.asReal())));
            break;
        case 'D':
            putUnsigned(8, doubleBits(v.asReal()));
            break;
        case 'S':
        // Strings and raw data carry a 4-byte length and no terminator.
        case 'R':
            putUnsigned(4, v.asText().size());
            out_ += v.asText();
            break;
        default:
            putArray(v);
            break;
        }
    }

    void putArray(const Value& v)
    {
        std::string plain;
        const char code = v.code();
        // Elements are first packed into plain as raw little-endian bytes, so the stored length
        // and the compressor both see the same bytes.
        if (code == 'f' || code == 'd') {
            for (double d : v.toReals()) {
                appendTo(plain, code == 'd' ? 8 : 4, code == 'd' ? doubleBits(d) : floatBits(static_cast<float>(d)));
            }
        } else {
            // l is 8 bytes wide, b 1 byte, any other integer code 4.
            const size_t width = code == 'l' ? 8 : (code == 'b' ? 1 : 4);
            for (int64_t i : v.toIntegers()) {
                appendTo(plain, width, static_cast<uint64_t>(i));
            }
        }
        // Array header: element count, encoding (0 plain, 1 zlib) and stored byte length; e.g.
        // three uncompressed doubles give 3, 0, 24.
        putUnsigned(4, v.arraySize());
        if (!compress_) {
            putUnsigned(4, 0);
            putUnsigned(4, plain.size());
            out_ += plain;
            return;
        }
        // compressBound gives the worst-case size; compress2 then sets size to the real length,
        // which the buffer is cut to.
        uLongf size = compressBound(static_cast<uLong>(plain.size()));
        std::string packed(size, '\0');
        compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(plain.data()),
                  static_cast<uLong>(plain.size()), Z_BEST_COMPRESSION);
        packed.resize(size);
        putUnsigned(4, 1);
        putUnsigned(4, packed.size());
        out_ += packed;
    }

    void putFooter(uint32_t version)
    {
        out_ += FOOTER_ID;
        out_.append(4, '\0');
        // The version sits on a 16-byte boundary, after at least one byte of padding.
        const size_t padding = 16 - out_.size() % 16;
        out_.append(padding, '\0');
        putUnsigned(4, version);
        out_.append(120, '\0');
        out_ += FOOTER_MAGIC;
    }

    static void appendTo(std::string& s, size_t width, uint64_t v)
    {
        for (size_t i = 0; i < width; ++i) {
            s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
        }
    }

    static uint64_t floatBits(float f)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        return bits;
    }

    static uint64_t doubleBits(double d)
    {
        uint64_t bits = 0;
        std::memcpy(&bits, &d, sizeof bits);
        return bits;
    }

    bool wide_;
    bool compress_;
    std::string out_;
};

// std::to_chars with no format gives the shortest text that reads back as the same double.
std::string number(double d)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, d);
    return std::string(buffer, result.ptr);
}

// A name holding a zero byte then a 0x01 byte, split as name then class, is rewritten as
// class::name before quoting; inner double quotes become &quot;.
std::string quoted(const std::string& text)
{
    std::string s = text;
    const size_t binaryName = s.find(std::string("\0\1", 2));
    if (binaryName != std::string::npos) {
        s = s.substr(binaryName + 2) + "::" + s.substr(0, binaryName);
    }
    std::string out = "\"";
    for (char c : s) {
        out += c == '"' ? std::string("&quot;") : std::string(1, c);
    }
    return out + "\"";
}

std::string asciiValue(const Value& v)
{
    switch (v.code()) {
    case 'C':
        // Booleans print as T or F; the other integer codes fall to the default.
        return v.asInteger() != 0 ? "T" : "F";
    case 'F':
    case 'D':
        return number(v.asReal());
    case 'S':
    case 'R':
        return quoted(v.asText());
    default:
        return std::to_string(v.asInteger());
    }
}

void putAscii(std::string& out, const Record& r, int depth)
{
    const std::string indent(static_cast<size_t>(depth), '\t');
    out += indent + r.name + ": ";
    // A record whose only value is an array becomes a count block; e.g. integers 1, 2, 3 give *3 {
    // on the key line, a: 1,2,3 on the next, then a closing brace.
    if (r.values.size() == 1 && r.values[0].isArray()) {
        const Value& a = r.values[0];
        out += "*" + std::to_string(a.arraySize()) + " {\n" + indent + "\ta: ";
        std::string items;
        if (a.isRealArray()) {
            for (double d : a.toReals()) {
                items += (items.empty() ? "" : ",") + number(d);
            }
        } else {
            for (int64_t i : a.toIntegers()) {
                items += (items.empty() ? "" : ",") + std::to_string(i);
            }
        }
        out += items + "\n" + indent + "}\n";
        return;
    }
    for (size_t i = 0; i < r.values.size(); ++i) {
        out += (i == 0 ? "" : ", ") + asciiValue(r.values[i]);
    }
    // Same rule as the binary null record: records with children or with no values get a brace
    // block, so a record with neither prints an empty one.
    if (!r.children.empty() || r.values.empty()) {
        out += " {\n";
        for (const Record& c : r.children) {
            putAscii(out, c, depth + 1);
        }
        out += indent + "}";
    }
    out += "\n";
}

} // namespace

std::string RecordEncoder::binary(const fbx::Document& document, bool compressArrays)
{
    // Versions 7500 and above get 64-bit record header fields, earlier ones 32-bit.
    return BinaryEncoder(document.version >= 7500, compressArrays).encode(document);
}

std::string RecordEncoder::ascii(const fbx::Document& document)
{
    // Version 7400 gives major 7 and minor 4, so the banner reads FBX 7.4.0.
    const int major = document.version / 1000;
    const int minor = document.version / 100 % 10;
    std::string out = "; FBX " + std::to_string(major) + "." + std::to_string(minor) +
                      ".0 project file\n; ----------------------------------------------------\n\n";
    for (const Record& r : document.records) {
        putAscii(out, r, 0);
        out += "\n";
    }
    return out;
}

} // namespace fbxwriter
