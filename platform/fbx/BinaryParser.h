// Parses binary FBX 7.x (32-bit record headers before 7500, 64-bit from 7500 on) into records.
#pragma once

#include <string>

#include "platform/fbx/Document.h"

namespace fbx {

class BinaryParser {
public:
    static constexpr int OLDEST_VERSION = 7100;
    static constexpr int NEWEST_VERSION = 7700;

    // True when the bytes begin with the binary format's signature.
    static bool isBinary(const std::string& bytes);
    // The whole file into `out`; false with a description in `error` when it is truncated or damaged.
    static bool parse(const std::string& bytes, Document& out, std::string& error);
};

} // namespace fbx
