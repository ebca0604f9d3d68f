// Import options; this reader has none to set, the object exists for callers that pass it along.
#pragma once

#include "platform/fbx/ManagedObject.h"

namespace fbx {

class IOSettings : public ManagedObject {
public:
    // Null when `manager` is null.
    static IOSettings* create(Manager* manager, const std::string& name);

    IOSettings(Manager& manager, std::string name) : ManagedObject(manager, std::move(name)) {}
};

} // namespace fbx
