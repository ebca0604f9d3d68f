// One value of an FBX record: a number, a text or a numeric array, with its file type code.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/fbx/ArrayData.h"

namespace fbx {

class Value {
public:
    // Type codes of the binary format: scalars Y C I F D L, text S and raw R, arrays f d l i b.
    static Value int16(int16_t v) { return {'Y', int64_t{v}}; }
    static Value boolean(bool v) { return {'C', int64_t{v ? 1 : 0}}; }
    static Value int32(int32_t v) { return {'I', int64_t{v}}; }
    static Value int64(int64_t v) { return {'L', v}; }
    static Value float32(float v) { return {'F', double{v}}; }
    static Value float64(double v) { return {'D', v}; }
    static Value text(std::string v) { return {'S', std::move(v)}; }
    static Value raw(std::string v) { return {'R', std::move(v)}; }
    // An array kept as the file stores it: little-endian elements of the code's width, so that
    // booleans take one byte each and 32-bit numbers four. Trailing bytes short of an element
    // are not an element. Copies of the value share the elements.
    static Value array(char code, std::string elementBytes)
    {
        return array(std::make_shared<const ArrayData>(code, std::move(elementBytes)));
    }
    static Value array(std::shared_ptr<const ArrayData> elements)
    {
        const char code = elements->code();
        return {code, Array{std::move(elements)}};
    }
    // Arrays from numbers, each narrowed to the code's width.
    static Value integers(char code, const std::vector<int64_t>& v);
    static Value reals(char code, const std::vector<double>& v);
    static size_t elementWidth(char code) { return ArrayData::elementWidth(code); }

    char code() const { return code_; }
    bool isNumber() const;
    bool isArray() const { return std::holds_alternative<Array>(data_); }
    bool isRealArray() const { return isArray() && (code_ == 'f' || code_ == 'd'); }

    // Numbers convert between integer and real; any other value reads as 0.
    int64_t asInteger() const;
    double asReal() const;
    // Empty for a value that is not text.
    const std::string& asText() const;
    // Numeric arrays convert element by element; any other value gives an empty list.
    std::vector<int64_t> toIntegers() const;
    std::vector<double> toReals() const;
    // As toReals, each element rounded to single precision.
    std::vector<float> toFloats() const;
    // A numeric array as 32-bit integers, each element converted as by integerAt; false, with `out`
    // empty, when an element does not fit. Any other value gives an empty list.
    bool toInt32s(std::vector<int>& out) const;
    size_t arraySize() const;
    // Element i converted alone, without a widened copy of the array; 0 past its end.
    int64_t integerAt(size_t i) const;
    double realAt(size_t i) const;

private:
    struct Array {
        std::shared_ptr<const ArrayData> data;
    };
    using Data = std::variant<int64_t, double, std::string, Array>;
    Value(char code, Data data) : code_(code), data_(std::move(data)) {}

    char code_;
    Data data_;
};

} // namespace fbx
