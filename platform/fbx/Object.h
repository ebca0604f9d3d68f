// Base of everything in a scene: name, class, properties and the objects connected to it.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/fbx/Class.h"
#include "platform/fbx/Connectable.h"
#include "platform/fbx/Property.h"

namespace fbx {

using PropertyMap = std::map<std::string, Property>;

class Object : public Connectable {
public:
    static constexpr Class CLASS = Class::Object;

    Object(Class kind, std::string name) : class_(kind), name_(std::move(name)) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    bool isA(Class kind) const { return derivesFrom(class_, kind); }
    const std::string& name() const { return name_; }

    // Case-sensitive: the object's own property, else its type's default; null when neither has it.
    const Property* findProperty(const std::string& propertyName) const;
    // Sets an own property, replacing one of the same name.
    Property& setProperty(Property property);
    // The own property of that name, made from the default (without its sources) or empty when
    // there is none, so that a connection can add sources to this object's alone.
    Property& ownProperty(const std::string& propertyName);
    // Defaults shared by every object of one type, instead of a copy in each.
    void setDefaults(std::shared_ptr<const PropertyMap> defaults) { defaults_ = std::move(defaults); }

private:
    Class class_;
    std::string name_;
    PropertyMap properties_;
    std::shared_ptr<const PropertyMap> defaults_;
};

} // namespace fbx
