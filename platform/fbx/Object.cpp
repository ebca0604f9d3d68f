// Sources by class and properties by name.
#include "platform/fbx/Object.h"

namespace fbx {

int Connectable::sourceCount(Class kind) const
{
    int count = 0;
    for (const Object* o : sources_) {
        count += o->isA(kind) ? 1 : 0;
    }
    return count;
}

Object* Connectable::source(Class kind, int i) const
{
    if (i < 0) {
        return nullptr;
    }
    for (Object* o : sources_) {
        if (o->isA(kind) && i-- == 0) {
            return o;
        }
    }
    return nullptr;
}

Property* Object::findProperty(const std::string& propertyName)
{
    const auto found = properties_.find(propertyName);
    return found == properties_.end() ? nullptr : &found->second;
}

const Property* Object::findProperty(const std::string& propertyName) const
{
    const auto found = properties_.find(propertyName);
    return found == properties_.end() ? nullptr : &found->second;
}

Property& Object::setProperty(Property property)
{
    const std::string key = property.name();
    return properties_.insert_or_assign(key, std::move(property)).first->second;
}

} // namespace fbx
