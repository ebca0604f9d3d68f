// Conversions between the value kinds of an FBX record, and arrays in their stored width.
#include "platform/fbx/Value.h"

#include "platform/fbx/LittleEndian.h"

namespace fbx {

namespace {

const std::string EMPTY_TEXT;

// Out-of-range reals would be undefined as a cast.
int64_t integerFromReal(double d) { return d >= -9.2e18 && d <= 9.2e18 ? static_cast<int64_t>(d) : 0; }

} // namespace

size_t Value::elementWidth(char code)
{
    switch (code) {
    case 'd':
    case 'l':
        return 8;
    case 'f':
    case 'i':
        return 4;
    case 'b':
        return 1;
    default:
        return 0;
    }
}

Value Value::integers(char code, const std::vector<int64_t>& v)
{
    const size_t width = elementWidth(code);
    std::string bytes;
    bytes.reserve(v.size() * width);
    for (int64_t i : v) {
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
        appendLittleEndian(bytes, width == 8 ? bitCast<uint64_t>(d) : bitCast<uint32_t>(static_cast<float>(d)), width);
    }
    return array(code, std::move(bytes));
}

bool Value::isNumber() const
{
    return std::holds_alternative<int64_t>(data_) || std::holds_alternative<double>(data_);
}

int64_t Value::asInteger() const
{
    if (const auto* i = std::get_if<int64_t>(&data_)) {
        return *i;
    }
    if (const auto* d = std::get_if<double>(&data_)) {
        return integerFromReal(*d);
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

double Value::realAt(const Array& a, size_t i) const
{
    const size_t width = elementWidth(code_);
    const uint64_t bits = littleEndianAt(a.bytes, i * width, width);
    switch (code_) {
    case 'd':
        return bitCast<double>(bits);
    case 'f':
        return double{bitCast<float>(static_cast<uint32_t>(bits))};
    default:
        return static_cast<double>(integerAt(a, i));
    }
}

int64_t Value::integerAt(const Array& a, size_t i) const
{
    const size_t width = elementWidth(code_);
    const uint64_t bits = littleEndianAt(a.bytes, i * width, width);
    switch (code_) {
    case 'l':
        return static_cast<int64_t>(bits);
    case 'i':
        return int64_t{static_cast<int32_t>(static_cast<uint32_t>(bits))};
    case 'b':
        return int64_t{bits != 0};
    default:
        return integerFromReal(realAt(a, i));
    }
}

int64_t Value::integerAt(size_t i) const
{
    const auto* a = std::get_if<Array>(&data_);
    return a != nullptr && i < arraySize() ? integerAt(*a, i) : 0;
}

double Value::realAt(size_t i) const
{
    const auto* a = std::get_if<Array>(&data_);
    return a != nullptr && i < arraySize() ? realAt(*a, i) : 0.0;
}

std::vector<int64_t> Value::toIntegers() const
{
    std::vector<int64_t> out;
    if (const auto* a = std::get_if<Array>(&data_)) {
        out.resize(arraySize());
        for (size_t i = 0; i < out.size(); ++i) {
            out[i] = integerAt(*a, i);
        }
    }
    return out;
}

std::vector<double> Value::toReals() const
{
    std::vector<double> out;
    if (const auto* a = std::get_if<Array>(&data_)) {
        out.resize(arraySize());
        for (size_t i = 0; i < out.size(); ++i) {
            out[i] = realAt(*a, i);
        }
    }
    return out;
}

size_t Value::arraySize() const
{
    const auto* a = std::get_if<Array>(&data_);
    const size_t width = elementWidth(code_);
    return a != nullptr && width > 0 ? a->bytes.size() / width : 0;
}

} // namespace fbx
