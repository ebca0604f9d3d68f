// Look-ups in parsed FBX records.
#include "platform/fbx/Record.h"

namespace fbx {

namespace {

// Returned by reference when a value is missing, so it must outlive every caller's reference.
const std::string EMPTY_TEXT;

} // namespace

const Record* Record::child(const std::string& childName) const
{
    // A linear scan in which the first match wins.
    for (const Record& r : children) {
        if (r.name == childName) {
            return &r;
        }
    }
    return nullptr;
}

const std::string& Record::text(size_t i) const
{
    const Value* v = value(i);
    return v ? v->asText() : EMPTY_TEXT;
}

int64_t Record::integer(size_t i) const
{
    // A value that is present but not a number also gives 0, through asInteger.
    const Value* v = value(i);
    return v ? v->asInteger() : 0;
}

} // namespace fbx
