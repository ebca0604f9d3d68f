// Look-ups in parsed FBX records.
#include "platform/fbx/Record.h"

namespace fbx {

namespace {

const std::string EMPTY_TEXT;

const Record* findByName(const std::vector<Record>& records, const std::string& name)
{
    for (const Record& r : records) {
        if (r.name == name) {
            return &r;
        }
    }
    return nullptr;
}

} // namespace

const Record* Record::child(const std::string& childName) const { return findByName(children, childName); }

const std::string& Record::text(size_t i) const
{
    const Value* v = value(i);
    return v ? v->asText() : EMPTY_TEXT;
}

int64_t Record::integer(size_t i) const
{
    const Value* v = value(i);
    return v ? v->asInteger() : 0;
}

const Record* Document::record(const std::string& name) const { return findByName(records, name); }

} // namespace fbx
