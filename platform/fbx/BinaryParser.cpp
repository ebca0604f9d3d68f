// Binary FBX records: every length is checked against the bytes that hold it.
#include "platform/fbx/BinaryParser.h"

#include <algorithm>

#include "platform/fbx/ArrayInflater.h"
#include "platform/fbx/ByteReader.h"
#include "platform/fbx/LittleEndian.h"

namespace fbx {

namespace {

// The literal is built with an explicit length because it contains zero bytes, where a constructor
// taking a plain C string would stop.
const std::string SIGNATURE("Kaydara FBX Binary  \0\x1a\0", 23);
// The 23 signature bytes plus the 4-byte version that parse reads right after them, so the first
// record header starts at byte 27.
constexpr size_t FIRST_RECORD = 27;
// Nesting far beyond any real file: a guard against stack exhaustion, not a format limit.
constexpr int MAX_DEPTH = 64;
// Deflate never expands data by more than this ratio, so a larger claim is a damaged length.
constexpr uint64_t MAX_INFLATE_RATIO = 1032;
// What exporters write after the top-level end marker: a 16-byte footer id, 4 zero bytes, 1 to 16
// bytes of padding that bring the version to a 16-byte boundary, the 4-byte version, 120 zero
// bytes and a 16-byte magic. Cut files end anywhere in it; more after the marker means that zeros
// over a record's header were taken for the marker, with the records after it unread.
constexpr size_t MAX_FOOTER_BYTES = 16 + 4 + 16 + 4 + 120 + 16;

// Walks the records depth first, with one ByteReader per nesting level bounded to the enclosing
// record's end. The first failure stores its message in error_, and every caller above returns
// false. Large compressed arrays are queued in inflater_ and filled only by inflateDeferred.
class Parser {
public:
    // The array budget is fixed once from the file size and shrinks with each array that
    // parseArray accepts.
    Parser(const std::string& bytes, bool wideHeaders)
        : bytes_(bytes), wide_(wideHeaders), arrayBudget_(BinaryParser::arrayBudget(bytes.size()))
    {
    }

    // Each pass either stops at an all-zero null record, which is the top-level end marker, or
    // parses one record, leaving `in` at that record's end offset. Records parsed before a failure
    // stay in `records`.
    bool parseTopLevel(std::vector<Record>& records)
    {
        ByteReader in(bytes_, FIRST_RECORD, bytes_.size());
        for (;;) {
            // With fewer bytes left than a null record, no end marker can follow, so the file was
            // cut inside the record list.
            if (in.remaining() < nullRecordSize()) {
                return fail("Truncated file: the record list ends without its end marker at byte " +
                            std::to_string(in.position()));
            }
            if (in.zerosAhead(nullRecordSize())) {
                // Example with 32-bit headers: 13 zero bytes are followed by 20 more; 20 is within
                // the 176 footer bytes, so parsing succeeds, while 200 would fail.
                const size_t after = in.remaining() - nullRecordSize();
                if (after > MAX_FOOTER_BYTES) {
                    return damaged(in.position(), "an end marker followed by " + std::to_string(after) +
                                                      " bytes, more than a footer,");
                }
                return true;
            }
            records.emplace_back();
            if (!parseRecord(in, records.back(), 0)) {
                return false;
            }
        }
    }

    // After parseTopLevel, whether or not it succeeded: every deferred array stands before where
    // a failed parse stopped, so the first of them that does not inflate is the file's first damage.
    bool inflateDeferred()
    {
        const size_t failed = inflater_.inflateDeferred();
        // notInflated always returns false, so the result is true only when no deferred array
        // failed.
        return failed == std::string::npos || notInflated(failed);
    }

    const std::string& error() const { return error_; }

private:
    // A null record is an all-zero header of three fields plus the one-byte name length: 3 × 4 + 1
    // = 13 bytes with 32-bit fields, or 3 × 8 + 1 = 25 with 64-bit ones.
    size_t nullRecordSize() const { return wide_ ? 25 : 13; }
    size_t headerWidth() const { return wide_ ? 8 : 4; }

    // Always returns false, so callers can return its result directly; a later call replaces the
    // stored message.
    bool fail(const std::string& message)
    {
        error_ = message;
        return false;
    }

    bool damaged(size_t at, const std::string& what)
    {
        return fail("Damaged file: " + what + " at byte " + std::to_string(at));
    }

    bool notInflated(size_t at) { return damaged(at, "a compressed array that does not inflate to its length"); }

    // endOffset is an absolute file offset, not a length. The properties take propertyBytes right
    // after the name, and whatever lies between them and endOffset is child records. On success
    // `in` stands at endOffset.
    bool parseRecord(ByteReader& in, Record& record, int depth)
    {
        const size_t start = in.position();
        // depth is 0 at the top level, so nesting depths 0 through 64 are accepted.
        if (depth > MAX_DEPTH) {
            return damaged(start, "records nested too deeply");
        }
        uint64_t endOffset = 0;
        uint64_t propertyCount = 0;
        uint64_t propertyBytes = 0;
        uint8_t nameLength = 0;
        // Both header widths read into 64-bit fields, so the same code serves 32-bit and 64-bit
        // headers; the chain stops at the first read that fails.
        if (!in.readUnsigned(headerWidth(), endOffset) || !in.readUnsigned(headerWidth(), propertyCount) ||
            !in.readUnsigned(headerWidth(), propertyBytes) || !in.readU8(nameLength) ||
            !in.readBytes(nameLength, record.name)) {
            return fail("Truncated file: a record header is cut off at byte " + std::to_string(start));
        }
        // in.end() is the file size for a top-level record, or the enclosing record's endOffset
        // for a child.
        if (endOffset > in.end()) {
            // Past the file's end is a cut file; past the enclosing record's end, a damaged one.
            const std::string kind = in.end() == bytes_.size() ? "Truncated file: " : "Damaged file: ";
            return fail(kind + "the record at byte " + std::to_string(start) + " ends at byte " +
                        std::to_string(endOffset) + ", past the end at byte " + std::to_string(in.end()));
        }
        // endOffset is compared with the position before subtracting, so the subtraction cannot
        // wrap. Example: position 100, endOffset 150, propertyBytes 60 gives 60 > 50, which is
        // damaged.
        if (endOffset < in.position() || propertyBytes > endOffset - in.position()) {
            return damaged(start, "a record with inconsistent lengths");
        }
        // This reader is bounded to exactly the property bytes, so a value that claims more is
        // reported as cut off and never reads into the child records.
        ByteReader properties(bytes_, in.position(), in.position() + propertyBytes);
        for (uint64_t i = 0; i < propertyCount; ++i) {
            if (!parseValue(properties, record.values)) {
                return false;
            }
        }
        // The propertyCount values must use up exactly propertyBytes; bytes left over mean that a
        // count or a length disagrees.
        if (properties.remaining() != 0) {
            return damaged(properties.position(), "property bytes left over");
        }
        ByteReader nested(bytes_, properties.end(), endOffset);
        while (nested.remaining() > 0) {
            // A null record ends the children only when it fills their last bytes exactly. Zeros
            // anywhere else are parsed as a record whose endOffset of 0 lies before its position,
            // so it fails as inconsistent lengths.
            if (nested.zerosAhead(nullRecordSize()) && nested.remaining() == nullRecordSize()) {
                nested.skip(nullRecordSize());
                break;
            }
            record.children.emplace_back();
            if (!parseRecord(nested, record.children.back(), depth + 1)) {
                return false;
            }
        }
        // endOffset was checked against in.end(), so this skip cannot fail.
        in.skip(endOffset - in.position());
        return true;
    }

    bool parseValue(ByteReader& in, std::vector<Value>& values)
    {
        // Each value starts with a one-byte type code. A read that falls short leaves the switch
        // by break and is reported once, after it.
        const size_t at = in.position();
        uint8_t code = 0;
        if (!in.readU8(code)) {
            return damaged(at, "fewer property bytes than properties");
        }
        uint64_t bits = 0;
        switch (code) {
        case 'Y':
            if (!in.readUnsigned(2, bits)) {
                break;
            }
            // Reads are unsigned; the cast reinterprets the bits as two's complement, so 0xFFFF
            // becomes -1.
            values.push_back(Value::int16(static_cast<int16_t>(bits)));
            return true;
        case 'C':
            if (!in.readUnsigned(1, bits)) {
                break;
            }
            // Any nonzero byte reads as true.
            values.push_back(Value::boolean(bits != 0));
            return true;
        case 'I':
            if (!in.readUnsigned(4, bits)) {
                break;
            }
            values.push_back(Value::int32(static_cast<int32_t>(bits)));
            return true;
        case 'L':
            if (!in.readUnsigned(8, bits)) {
                break;
            }
            values.push_back(Value::int64(static_cast<int64_t>(bits)));
            return true;
        case 'F':
            if (!in.readUnsigned(4, bits)) {
                break;
            }
            // bitCast keeps the stored bit pattern; a numeric conversion of the integer would give
            // a different value.
            values.push_back(Value::float32(bitCast<float>(static_cast<uint32_t>(bits))));
            return true;
        case 'D':
            if (!in.readUnsigned(8, bits)) {
                break;
            }
            values.push_back(Value::float64(bitCast<double>(bits)));
            return true;
        case 'S':
        case 'R': {
            uint32_t length = 0;
            std::string text;
            // Both codes are a 4-byte length followed by that many bytes; they differ only in the
            // kind of Value made.
            if (!in.readU32(length) || !in.readBytes(length, text)) {
                break;
            }
            values.push_back(code == 'S' ? Value::text(std::move(text)) : Value::raw(std::move(text)));
            return true;
        }
        case 'f':
        case 'd':
        case 'l':
        case 'i':
        case 'b':
            // All five array codes share the header layout that parseArray reads.
            return parseArray(in, static_cast<char>(code), values);
        default:
            // The code is printed as its number, for example 88 for 'X'.
            return damaged(at, "an unknown property type " + std::to_string(code));
        }
        return damaged(at, "a property cut off");
    }

    bool parseArray(ByteReader& in, char code, std::vector<Value>& values)
    {
        // The header holds three 32-bit fields: element count, encoding (0 stored plainly, 1
        // compressed) and the stored byte length.
        const size_t at = in.position();
        uint32_t count = 0;
        uint32_t encoding = 0;
        uint32_t storedBytes = 0;
        if (!in.readU32(count) || !in.readU32(encoding) || !in.readU32(storedBytes)) {
            return damaged(at, "an array cut off");
        }
        // Compressed bytes are inflated where they stand in the file.
        const size_t storedAt = in.position();
        // The stored bytes are skipped before any check, so a length past the property bytes fails
        // here first.
        if (!in.skip(storedBytes)) {
            return damaged(at, "an array cut off");
        }
        // count is widened to 64 bits before multiplying, so 0xFFFFFFFF eight-byte elements give
        // about 34 GB instead of wrapping around.
        const uint64_t size = uint64_t{count} * Value::elementWidth(code);
        if (size > BinaryParser::MAX_ARRAY_BYTES) {
            return fail("Too large: the array at byte " + std::to_string(at) + " holds " + std::to_string(size) +
                        " bytes, more than the " + std::to_string(BinaryParser::MAX_ARRAY_BYTES) +
                        " one array may hold");
        }
        // Both limits use the size declared in the header, so a bogus count is refused before any
        // bytes are decoded.
        if (size > arrayBudget_) {
            return fail("Too large: the arrays up to byte " + std::to_string(at) + " hold more than the " +
                        std::to_string(BinaryParser::arrayBudget(bytes_.size())) + " bytes allowed in a file of " +
                        std::to_string(bytes_.size()) + " bytes");
        }
        // The charge is made before decoding, including for arrays that are inflated later.
        arrayBudget_ -= size;
        std::string plain;
        if (encoding == 0) {
            // A plain array's stored length must equal count × width exactly; for example, 10
            // doubles need 80 bytes.
            if (size != storedBytes) {
                return damaged(at, "an array whose length does not match its bytes");
            }
            plain.assign(bytes_, storedAt, storedBytes);
        } else if (encoding == 1) {
            // Example: 100 stored bytes may claim at most 100 × 1032 + 64 = 103264 decoded bytes.
            if (size > uint64_t{storedBytes} * MAX_INFLATE_RATIO + 64) {
                return damaged(at, "a compressed array longer than its data can hold");
            }
            if (size >= ArrayInflater::DEFERRED_BYTES) {
                // A large array gets an empty ArrayData now, which inflateDeferred fills. The
                // Value holds the same shared object that is passed to the inflater.
                auto elements = std::make_shared<ArrayData>(code, std::string());
                // The inflater gets pointers into bytes_, so the file buffer must stay unchanged
                // until inflateDeferred has run.
                inflater_.defer(at, bytes_.data() + storedAt, storedBytes, size, elements);
                values.push_back(Value::array(std::move(elements)));
                return true;
            }
            // Smaller arrays are inflated at once and must produce exactly `size` bytes.
            if (!ArrayInflater::inflateExactly(bytes_.data() + storedAt, storedBytes, size, plain)) {
                return notInflated(at);
            }
        } else {
            return damaged(at, "an array with unknown encoding " + std::to_string(encoding));
        }
        values.push_back(Value::array(code, std::move(plain)));
        return true;
    }

    // A reference to the caller's buffer, which must outlive the parser.
    const std::string& bytes_;
    bool wide_;
    // Decoded array bytes the rest of the file may still hold.
    uint64_t arrayBudget_;
    ArrayInflater inflater_;
    std::string error_;
};

} // namespace

// Example: a 1 MiB file gets max(64 MiB, 16 MiB) = 64 MiB, and a 10 MiB file gets 160 MiB.
uint64_t BinaryParser::arrayBudget(uint64_t fileBytes)
{
    return std::max(MIN_ARRAY_BUDGET, fileBytes * ARRAY_BUDGET_RATIO);
}

// When the buffer is shorter than the signature, compare sees fewer bytes and reports a
// difference, so a short file is not taken as binary.
bool BinaryParser::isBinary(const std::string& bytes) { return bytes.compare(0, SIGNATURE.size(), SIGNATURE) == 0; }

bool BinaryParser::parse(const std::string& bytes, Document& out, std::string& error)
{
    // The 4-byte version follows the signature directly.
    ByteReader header(bytes, SIGNATURE.size(), bytes.size());
    uint32_t version = 0;
    // A missing signature is reported as a cut-off header as well.
    if (!isBinary(bytes) || !header.readU32(version)) {
        error = "Truncated file: the binary header is cut off";
        return false;
    }
    if (version < OLDEST_VERSION || version > NEWEST_VERSION) {
        error = "Unsupported FBX version " + std::to_string(version);
        return false;
    }
    // Version 7400 keeps 4-byte header fields; 7500 and later use 8-byte ones.
    Parser parser(bytes, version >= 7500);
    out.version = static_cast<int>(version);
    // On failure, out keeps the records parsed up to the damage.
    out.records.clear();
    const bool parsed = parser.parseTopLevel(out.records);
    // inflateDeferred runs even when parsing failed, and before `parsed` is checked, so damage it
    // finds earlier in the file replaces the parse error.
    if (!parser.inflateDeferred() || !parsed) {
        error = parser.error();
        return false;
    }
    return true;
}

} // namespace fbx
