// Parses binary FBX 7.x (32-bit record headers before 7500, 64-bit from 7500 on) into records.
#pragma once

#include <cstdint>
#include <string>

#include "platform/fbx/Document.h"

namespace fbx {

class BinaryParser {
public:
    static constexpr int OLDEST_VERSION = 7100;
    static constexpr int NEWEST_VERSION = 7700;
    // Decoded arrays: one may hold at most 1 GiB, and all of a file's together at most 16 times
    // the file's size, but never less than 64 MiB. Real exports decode to a few times their size;
    // zlib's highest ratio (about 1000) could otherwise turn a small file into gigabytes.
    static constexpr uint64_t MAX_ARRAY_BYTES = uint64_t{1} << 30;
    static constexpr uint64_t ARRAY_BUDGET_RATIO = 16;
    static constexpr uint64_t MIN_ARRAY_BUDGET = uint64_t{64} << 20;
    static uint64_t arrayBudget(uint64_t fileBytes);

    // True when the bytes begin with the binary format's signature.
    static bool isBinary(const std::string& bytes);
    // The whole file into `out`; false with a description in `error` when it is truncated or damaged.
    static bool parse(const std::string& bytes, Document& out, std::string& error);
};

} // namespace fbx
