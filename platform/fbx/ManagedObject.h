// Base of the objects a Manager makes (IO settings, scenes, importers); the manager owns them.
#pragma once

#include <string>

namespace fbx {

class Manager;

class ManagedObject {
public:
    virtual ~ManagedObject() = default;
    ManagedObject(const ManagedObject&) = delete;
    ManagedObject& operator=(const ManagedObject&) = delete;

    const std::string& name() const { return name_; }
    // Ends the object through its manager; the pointer dangles afterwards.
    void destroy();

protected:
    ManagedObject(Manager& manager, std::string name) : manager_(manager), name_(std::move(name)) {}

private:
    Manager& manager_;
    std::string name_;
};

} // namespace fbx
