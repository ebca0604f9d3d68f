// A parsed FBX file: its format version and top-level records.
#pragma once

#include <string>
#include <vector>

#include "platform/fbx/Record.h"

namespace fbx {

struct Document {
    int version = 0;
    std::vector<Record> records;

    const Record* record(const std::string& name) const;
};

} // namespace fbx
