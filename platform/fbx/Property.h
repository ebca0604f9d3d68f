// A named property of an object ("Lcl Translation", "DiffuseColor"): its values and sources.
#pragma once

#include <string>
#include <vector>

#include "platform/fbx/Connectable.h"
#include "platform/fbx/Value.h"

namespace fbx {

class Property : public Connectable {
public:
    Property(std::string name, std::string type, std::vector<Value> values)
        : name_(std::move(name)), type_(std::move(type)), values_(std::move(values))
    {
    }

    const std::string& name() const { return name_; }
    const std::string& type() const { return type_; }
    const std::vector<Value>& values() const { return values_; }
    // Value i as a number; 0 when it is missing or not a number.
    double number(size_t i) const { return i < values_.size() ? values_[i].asReal() : 0.0; }

private:
    std::string name_;
    std::string type_;
    std::vector<Value> values_;
};

} // namespace fbx
