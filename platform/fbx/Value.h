// One value of an FBX record: a number, a text or a numeric array, with its file type code.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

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
    static Value integers(char code, std::vector<int64_t> v) { return {code, std::move(v)}; }
    static Value reals(char code, std::vector<double> v) { return {code, std::move(v)}; }

    char code() const { return code_; }
    bool isNumber() const;
    bool isArray() const;
    bool isRealArray() const { return std::holds_alternative<std::vector<double>>(data_); }

    // Numbers convert between integer and real; any other value reads as 0.
    int64_t asInteger() const;
    double asReal() const;
    // Empty for a value that is not text.
    const std::string& asText() const;
    // Numeric arrays convert element by element; any other value gives an empty list.
    std::vector<int64_t> toIntegers() const;
    std::vector<double> toReals() const;
    size_t arraySize() const;

private:
    using Data = std::variant<int64_t, double, std::string, std::vector<int64_t>, std::vector<double>>;
    Value(char code, Data data) : code_(code), data_(std::move(data)) {}

    char code_;
    Data data_;
};

} // namespace fbx
