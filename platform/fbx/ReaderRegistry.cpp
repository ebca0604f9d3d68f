// Reader formats by file extension and by description.
#include "platform/fbx/ReaderRegistry.h"

#include <cctype>

namespace fbx {

// Lower-cases each of the last four characters before comparing, so "MODEL.FBX" matches and a path
// shorter than four characters fails. `format` is left untouched on failure and is set to BINARY
// on any match.
bool ReaderRegistry::detectReaderFileFormat(const std::string& path, int& format) const
{
    const std::string extension = ".fbx";
    if (path.size() < extension.size()) {
        return false;
    }
    for (size_t i = 0; i < extension.size(); ++i) {
        const char c = path[path.size() - extension.size() + i];
        if (std::tolower(static_cast<unsigned char>(c)) != extension[i]) {
            return false;
        }
    }
    format = BINARY;
    return true;
}

int ReaderRegistry::findReaderIdByDescription(const std::string& description) const
{
    // Exact, case-sensitive matches only.
    if (description == "FBX binary (*.fbx)") {
        return BINARY;
    }
    return description == "FBX ascii (*.fbx)" ? ASCII : -1;
}

} // namespace fbx
