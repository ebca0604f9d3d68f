// Top-level record look-up.
#include "platform/fbx/Document.h"

namespace fbx {

// A linear search in file order: the first record with the name wins, and null means none has it.
const Record* Document::record(const std::string& name) const
{
    for (const Record& r : records) {
        if (r.name == name) {
            return &r;
        }
    }
    return nullptr;
}

} // namespace fbx
