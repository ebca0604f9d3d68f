// Little-endian reads from a byte buffer that never pass its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fbx {

class ByteReader {
public:
    // Reads stay inside [position, end); an end past the buffer is cut to the buffer's size.
    ByteReader(const std::string& bytes, size_t position, size_t end)
        : bytes_(bytes), position_(position), end_(end < bytes.size() ? end : bytes.size())
    {
    }

    size_t position() const { return position_; }
    size_t end() const { return end_; }
    size_t remaining() const { return position_ < end_ ? end_ - position_ : 0; }
    // All of the next `count` bytes are zero (false when fewer remain).
    bool zerosAhead(size_t count) const;

    // Each read fails, moving nothing, when fewer bytes remain than it needs.
    bool readU8(uint8_t& out);
    bool readU32(uint32_t& out);
    bool readBytes(size_t count, std::string& out);
    bool skip(size_t count);
    // Unsigned little-endian integer of 1 to 8 bytes.
    bool readUnsigned(size_t width, uint64_t& out);

private:
    const std::string& bytes_;
    size_t position_;
    size_t end_;
};

} // namespace fbx
