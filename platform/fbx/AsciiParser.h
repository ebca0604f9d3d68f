// Parses ASCII FBX 7.x into the same records as the binary format.
#pragma once

#include <string>

#include "platform/fbx/Document.h"

namespace fbx {

class AsciiParser {
public:
    // The whole text into `out` (version from FBXHeaderExtension/FBXVersion); false with a
    // description in `error` when the text is not a well-formed FBX 7.x document.
    static bool parse(const std::string& text, Document& out, std::string& error);
};

} // namespace fbx
