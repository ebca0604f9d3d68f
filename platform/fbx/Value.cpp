// Conversions between the value kinds of an FBX record, and arrays in their stored width.
#include "platform/fbx/Value.h"

#include "platform/fbx/LittleEndian.h"

namespace fbx {

namespace {

// Returned by reference by asText, so it must outlive every caller.
const std::string EMPTY_TEXT;

// Element i of an array of T, which the caller has checked is there.
template <typename T>
T elementAt(const std::string& bytes, size_t i)
{
    // Needs (i + 1) × sizeof(T) ≤ bytes.size(), which convertAll guarantees.
    return littleEndianValue<T>(bytes.data() + i * sizeof(T));
}

// Every element of an array stored as T, converted to Out by `convert`.
template <typename T, typename Out, typename Convert>
void convertAll(const std::string& bytes, std::vector<Out>& out, Convert convert)
{
    // Integer division drops a trailing partial element: 10 bytes of int32 give 2 elements, and
    // the last 2 bytes are ignored.
    out.resize(bytes.size() / sizeof(T));
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] = convert(elementAt<T>(bytes, i));
    }
}

// Every element of the array by its code, converted to Out: integers and booleans through
// `fromInteger`, reals through `fromReal`. Any other code gives no elements.
template <typename Out, typename FromInteger, typename FromReal>
void convertArray(char code, const std::string& bytes, std::vector<Out>& out, FromInteger fromInteger,
                  FromReal fromReal)
{
    switch (code) {
    case 'd':
        convertAll<double>(bytes, out, fromReal);
        break;
    case 'f':
        // A float widens to double exactly before fromReal sees it.
        convertAll<float>(bytes, out, [&](float v) { return fromReal(double{v}); });
        break;
    case 'l':
        convertAll<int64_t>(bytes, out, fromInteger);
        break;
    case 'i':
        convertAll<int32_t>(bytes, out, [&](int32_t v) { return fromInteger(int64_t{v}); });
        break;
    case 'b':
        // Any nonzero byte becomes 1.
        convertAll<uint8_t>(bytes, out, [&](uint8_t v) { return fromInteger(int64_t{v != 0}); });
        break;
    default:
        // Known codes replace out's contents through resize; an unknown code empties it.
        out.clear();
    }
}

} // namespace

Value Value::integers(char code, const std::vector<int64_t>& v)
{
    // elementWidth gives the byte width of the array code.
    const size_t width = elementWidth(code);
    std::string bytes;
    bytes.reserve(v.size() * width);
    for (int64_t i : v) {
        // For 'b', any nonzero value is stored as 1, so -3 becomes 1. Other values pass as their
        // 64-bit pattern, of which appendLittleEndian writes `width` bytes.
        appendLittleEndian(bytes, code == 'b' ? uint64_t{i != 0} : static_cast<uint64_t>(i), width);
    }
    return array(code, std::move(bytes));
}

Value Value::reals(char code, const std::vector<double>& v)
{
    const size_t width = elementWidth(code);
    std::string bytes;
    bytes.reserve(v.size() * width);
    for (double d : v) {
        // Width 8 stores the double's own bits; otherwise the value is first rounded to float and
        // its 32-bit pattern stored.
        appendLittleEndian(bytes, width == 8 ? bitCast<uint64_t>(d) : bitCast<uint32_t>(static_cast<float>(d)), width);
    }
    return array(code, std::move(bytes));
}

bool Value::isNumber() const
{
    // Scalars made by int16, boolean, int32 and int64 hold int64_t, and float32 and float64 hold
    // double; text and arrays are not numbers.
    return std::holds_alternative<int64_t>(data_) || std::holds_alternative<double>(data_);
}

int64_t Value::asInteger() const
{
    if (const auto* i = std::get_if<int64_t>(&data_)) {
        return *i;
    }
    if (const auto* d = std::get_if<double>(&data_)) {
        // Reals convert through the same ArrayData::integerFromReal as array elements, so scalars
        // and arrays agree.
        return ArrayData::integerFromReal(*d);
    }
    return 0;
}

double Value::asReal() const
{
    if (const auto* d = std::get_if<double>(&data_)) {
        return *d;
    }
    if (const auto* i = std::get_if<int64_t>(&data_)) {
        return static_cast<double>(*i);
    }
    return 0.0;
}

const std::string& Value::asText() const
{
    const auto* s = std::get_if<std::string>(&data_);
    return s ? *s : EMPTY_TEXT;
}

int64_t Value::integerAt(size_t i) const
{
    const auto* a = std::get_if<Array>(&data_);
    // Past the end, or on a value that is not an array, the result is 0.
    return a != nullptr && i < a->data->size() ? a->data->integerAt(i) : 0;
}

double Value::realAt(size_t i) const
{
    const auto* a = std::get_if<Array>(&data_);
    return a != nullptr && i < a->data->size() ? a->data->realAt(i) : 0.0;
}

std::vector<int64_t> Value::toIntegers() const
{
    std::vector<int64_t> out;
    if (const auto* a = std::get_if<Array>(&data_)) {
        // Integers pass through unchanged, and reals go through integerFromReal as in asInteger.
        convertArray(code_, a->data->bytes(), out, [](int64_t v) { return v; }, ArrayData::integerFromReal);
    }
    return out;
}

std::vector<double> Value::toReals() const
{
    std::vector<double> out;
    if (const auto* a = std::get_if<Array>(&data_)) {
        convertArray(code_, a->data->bytes(), out, [](int64_t v) { return static_cast<double>(v); },
                     [](double v) { return v; });
    }
    return out;
}

std::vector<float> Value::toFloats() const
{
    std::vector<float> out;
    if (const auto* a = std::get_if<Array>(&data_)) {
        // Each element is converted, then rounded to single precision: a 'd' element 0.1 becomes
        // the nearest float.
        convertArray(code_, a->data->bytes(), out, [](int64_t v) { return static_cast<float>(v); },
                     [](double v) { return static_cast<float>(v); });
    }
    return out;
}

bool Value::toInt32s(std::vector<int>& out) const
{
    // Cleared first so that every path leaves only this call's result.
    out.clear();
    const auto* a = std::get_if<Array>(&data_);
    if (a == nullptr) {
        // A value that is not an array is not a failure: true, with an empty list.
        return true;
    }
    // Elements already 32 bits wide need no range check.
    if (code_ == 'i') {
        convertAll<int32_t>(a->data->bytes(), out, [](int32_t v) { return v; });
        return true;
    }
    bool fits = true;
    // Records whether every element fits; the cast still runs, and the whole list is discarded
    // afterwards. An 'l' element of 3000000000 sets fits to false, so out ends empty and the call
    // returns false.
    const auto narrow = [&fits](int64_t v) {
        fits = fits && v >= INT32_MIN && v <= INT32_MAX;
        return static_cast<int>(v);
    };
    convertArray(code_, a->data->bytes(), out, narrow,
                 [&narrow](double v) { return narrow(ArrayData::integerFromReal(v)); });
    if (!fits) {
        out.clear();
    }
    return fits;
}

size_t Value::arraySize() const
{
    const auto* a = std::get_if<Array>(&data_);
    // Counts whole elements, with trailing partial bytes excluded, and gives 0 for anything that
    // is not an array.
    return a != nullptr ? a->data->size() : 0;
}

} // namespace fbx
