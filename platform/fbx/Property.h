// A named property of an object ("Lcl Translation", "DiffuseColor"): its values and sources.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/fbx/Connectable.h"
#include "platform/fbx/Value.h"

namespace fbx {

class Property : public Connectable {
public:
    Property(std::string name, std::string type, std::vector<Value> values)
        : Property(std::move(name), std::move(type), std::make_shared<const std::vector<Value>>(std::move(values)))
    {
    }

    const std::string& name() const { return name_; }
    const std::string& type() const { return type_; }
    const std::vector<Value>& values() const { return *values_; }
    // Value i as a number; 0 when it is missing or not a number.
    double number(size_t i) const { return i < values_->size() ? (*values_)[i].asReal() : 0.0; }
    // The same name, type and values without the sources; the values are shared, not copied, so
    // that an object's own property made from a type's default costs no more than its sources.
    Property withoutSources() const { return Property(name_, type_, values_); }

private:
    Property(std::string name, std::string type, std::shared_ptr<const std::vector<Value>> values)
        : name_(std::move(name)), type_(std::move(type)), values_(std::move(values))
    {
    }

    std::string name_;
    std::string type_;
    // Never null; shared by the properties made from one another, and never changed.
    std::shared_ptr<const std::vector<Value>> values_;
};

} // namespace fbx
