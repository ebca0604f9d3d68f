// The elements of one numeric array as its file stores them, immutable once read, so that every
// copy of the value that holds it shares one copy of the elements.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/fbx/LittleEndian.h"

namespace fbx {

class ArrayData {
public:
    // Little-endian elements of the code's width (d l: 8, f i: 4, b: 1); trailing bytes short of
    // an element are not an element, and a code of no width has no elements.
    ArrayData(char code, std::string bytes);

    // Bytes per element of an array code: 8 for d and l, 4 for f and i, 1 for b, 0 for others.
    static std::size_t elementWidth(char code);

    char code() const { return code_; }
    std::size_t size() const { return size_; }
    const std::string& bytes() const { return bytes_; }

    // Element i, which the caller has checked is below size(), converted by its code: integers
    // and booleans to reals, reals to integers towards zero (0 when out of range).
    double realAt(std::size_t i) const
    {
        switch (code_) {
        case 'd':
            return at<double>(i);
        case 'f':
            return double{at<float>(i)};
        default:
            return static_cast<double>(integerAt(i));
        }
    }

    int64_t integerAt(std::size_t i) const
    {
        switch (code_) {
        case 'l':
            return at<int64_t>(i);
        case 'i':
            return int64_t{at<int32_t>(i)};
        case 'b':
            return int64_t{at<uint8_t>(i) != 0};
        default:
            return integerFromReal(realAt(i));
        }
    }

    // Out-of-range reals would be undefined as a cast.
    static int64_t integerFromReal(double d) { return d >= -9.2e18 && d <= 9.2e18 ? static_cast<int64_t>(d) : 0; }

private:
    template <typename T>
    T at(std::size_t i) const
    {
        return littleEndianValue<T>(bytes_.data() + i * sizeof(T));
    }

    char code_;
    std::size_t size_;
    std::string bytes_;
};

} // namespace fbx
