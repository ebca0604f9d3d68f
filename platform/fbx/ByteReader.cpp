// Bounds-checked little-endian reads.
#include "platform/fbx/ByteReader.h"

#include "platform/fbx/LittleEndian.h"

namespace fbx {

// A width of 0, or more than 8 bytes, cannot fill a uint64_t and is refused. On any failure both
// out and the position stay unchanged.
bool ByteReader::readUnsigned(size_t width, uint64_t& out)
{
    if (width == 0 || width > 8 || remaining() < width) {
        return false;
    }
    // Example: the bytes 01 02 at width 2 give 0x0201, which is 513.
    out = littleEndianAt(bytes_, position_, width);
    position_ += width;
    return true;
}

bool ByteReader::readU8(uint8_t& out)
{
    uint64_t v = 0;
    if (!readUnsigned(1, v)) {
        return false;
    }
    out = static_cast<uint8_t>(v);
    return true;
}

bool ByteReader::readU32(uint32_t& out)
{
    uint64_t v = 0;
    if (!readUnsigned(4, v)) {
        return false;
    }
    out = static_cast<uint32_t>(v);
    return true;
}

bool ByteReader::readBytes(size_t count, std::string& out)
{
    // The size check comes before any copy, so an oversized count from a damaged file costs
    // nothing.
    if (remaining() < count) {
        return false;
    }
    out.assign(bytes_, position_, count);
    position_ += count;
    return true;
}

// Reads without moving the position, so callers can test for a null record before deciding how to
// parse.
bool ByteReader::zerosAhead(size_t count) const
{
    if (remaining() < count) {
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        if (bytes_[position_ + i] != 0) {
            return false;
        }
    }
    return true;
}

bool ByteReader::skip(size_t count)
{
    if (remaining() < count) {
        return false;
    }
    position_ += count;
    return true;
}

} // namespace fbx
