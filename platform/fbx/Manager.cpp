// Creation and destruction of a manager and the objects it owns.
#include "platform/fbx/Manager.h"

#include <new>

#include "platform/fbx/IOSettings.h"

namespace fbx {

Manager* Manager::create() { return new (std::nothrow) Manager(); }

void Manager::destroy() { delete this; }

void Manager::release(ManagedObject* object)
{
    if (object == ioSettings_) {
        ioSettings_ = nullptr;
    }
    for (auto it = objects_.begin(); it != objects_.end(); ++it) {
        if (it->get() == object) {
            // Erasing first keeps the list whole while the object's destructor runs.
            std::unique_ptr<ManagedObject> ending = std::move(*it);
            objects_.erase(it);
            return;
        }
    }
}

void ManagedObject::destroy() { manager_.release(this); }

IOSettings* IOSettings::create(Manager* manager, const std::string& name)
{
    return manager ? manager->make<IOSettings>(name) : nullptr;
}

} // namespace fbx
