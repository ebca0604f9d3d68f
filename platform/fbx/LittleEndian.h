// Little-endian integers of 1 to 8 bytes in byte strings, and the bits of floating-point numbers.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace fbx {

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
constexpr bool HOST_IS_LITTLE_ENDIAN = false;
#else
constexpr bool HOST_IS_LITTLE_ENDIAN = true;
#endif

// The T stored little-endian at `p`, which the caller has checked holds sizeof(T) bytes: a plain
// load on a little-endian host.
template <typename T>
T littleEndianValue(const char* p)
{
    unsigned char b[sizeof(T)];
    std::memcpy(b, p, sizeof b);
    if constexpr (!HOST_IS_LITTLE_ENDIAN) {
        std::reverse(b, b + sizeof b);
    }
    T v;
    std::memcpy(&v, b, sizeof v);
    return v;
}

// The `width` bytes from `at` on, which the caller has checked are there.
inline uint64_t littleEndianAt(const std::string& bytes, size_t at, size_t width)
{
    uint64_t v = 0;
    for (size_t k = 0; k < width; ++k) {
        v |= uint64_t{static_cast<unsigned char>(bytes[at + k])} << (8 * k);
    }
    return v;
}

// Overwrites the `width` bytes from `at` on.
inline void storeLittleEndian(std::string& bytes, size_t at, uint64_t v, size_t width)
{
    for (size_t k = 0; k < width; ++k) {
        bytes[at + k] = static_cast<char>(v >> (8 * k));
    }
}

inline void appendLittleEndian(std::string& bytes, uint64_t v, size_t width)
{
    bytes.resize(bytes.size() + width);
    storeLittleEndian(bytes, bytes.size() - width, v, width);
}

template <typename To, typename From>
To bitCast(From from)
{
    static_assert(sizeof(To) == sizeof(From));
    To to{};
    std::memcpy(&to, &from, sizeof to);
    return to;
}

} // namespace fbx
