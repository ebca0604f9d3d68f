// Element counts of stored arrays.
#include "platform/fbx/ArrayData.h"

namespace fbx {

// size_ reads bytes before bytes_ takes it over, which works because size_ is declared first; a
// width of 0 avoids a division by zero.
ArrayData::ArrayData(char code, std::string bytes)
    : code_(code), size_(elementWidth(code) > 0 ? bytes.size() / elementWidth(code) : 0), bytes_(std::move(bytes))
{
}

std::size_t ArrayData::elementWidth(char code)
{
    switch (code) {
    case 'd':
    case 'l':
        return 8;
    case 'f':
    case 'i':
        return 4;
    case 'b':
        return 1;
    default:
        return 0;
    }
}

} // namespace fbx
