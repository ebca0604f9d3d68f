// Owner of the IO settings, scenes and importers made through it, and of the reader formats.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/fbx/ManagedObject.h"
#include "platform/fbx/ReaderRegistry.h"

namespace fbx {

class IOSettings;

class Manager {
public:
    // Null when it cannot be created.
    static Manager* create();
    // Ends the manager and every object made through it that is still alive.
    void destroy();

    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

    void setIOSettings(IOSettings* settings) { ioSettings_ = settings; }
    // Null until set, and again once the settings are destroyed.
    IOSettings* ioSettings() const { return ioSettings_; }
    const ReaderRegistry& readerRegistry() const { return registry_; }

    // For the create functions of managed objects.
    template <typename T>
    T* make(const std::string& name)
    {
        auto object = std::make_unique<T>(*this, name);
        T* raw = object.get();
        objects_.push_back(std::move(object));
        return raw;
    }
    // For ManagedObject::destroy.
    void release(ManagedObject* object);

private:
    Manager() = default;
    ~Manager() = default;

    ReaderRegistry registry_;
    IOSettings* ioSettings_ = nullptr;
    std::vector<std::unique_ptr<ManagedObject>> objects_;
};

} // namespace fbx
