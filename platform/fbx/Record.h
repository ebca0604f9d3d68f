// One record of an FBX document: a name, its values and its nested records.
#pragma once

#include <string>
#include <vector>

#include "platform/fbx/Value.h"

namespace fbx {

struct Record {
    std::string name;
    std::vector<Value> values;
    std::vector<Record> children;

    // The first nested record of that name, or null.
    const Record* child(const std::string& childName) const;
    // Value i, or null when the record has fewer values.
    const Value* value(size_t i) const { return i < values.size() ? &values[i] : nullptr; }
    // Value i as text or integer; empty or 0 when it is missing.
    const std::string& text(size_t i) const;
    int64_t integer(size_t i) const;
};

} // namespace fbx
