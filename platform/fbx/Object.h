// Base of everything in a scene: name, class, properties and the objects connected to it.
#pragma once

#include <map>
#include <string>

#include "platform/fbx/Class.h"
#include "platform/fbx/Connectable.h"
#include "platform/fbx/Property.h"

namespace fbx {

class Object : public Connectable {
public:
    static constexpr Class CLASS = Class::Object;

    Object(Class kind, std::string name) : class_(kind), name_(std::move(name)) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    bool isA(Class kind) const { return derivesFrom(class_, kind); }
    const std::string& name() const { return name_; }

    // Case-sensitive; null when the object has no such property.
    Property* findProperty(const std::string& propertyName);
    const Property* findProperty(const std::string& propertyName) const;
    // Sets a property, replacing one of the same name.
    Property& setProperty(Property property);

private:
    Class class_;
    std::string name_;
    std::map<std::string, Property> properties_;
};

} // namespace fbx
