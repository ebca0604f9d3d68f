// Serialises FBX records as binary (32- or 64-bit record headers) or ASCII text.
#pragma once

#include <string>

#include "platform/fbx/Document.h"

namespace fbxwriter {

class RecordEncoder {
public:
    // Headers are 64-bit from version 7500 on; arrays are zlib-compressed when asked.
    static std::string binary(const fbx::Document& document, bool compressArrays);
    static std::string ascii(const fbx::Document& document);
};

} // namespace fbxwriter
