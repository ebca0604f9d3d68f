// Sources by class and properties by name.
#include "platform/fbx/Object.h"

namespace fbx {

// The per-class lists are made on the first add, so an object that never gets a source holds no
// lists. A repeated add appends the object again.
void Connectable::addSource(Object* object)
{
    if (!sources_) {
        sources_ = std::make_unique<ListsByClass>();
    }
    for (int c = 0; c < CLASS_COUNT; ++c) {
        if (object->isA(static_cast<Class>(c))) {
            (*sources_)[static_cast<size_t>(c)].push_back(object);
        }
    }
}

const std::vector<Object*>* Connectable::sources(Class kind) const
{
    // Null until something has been added; callers treat that as an empty list.
    return sources_ ? &(*sources_)[static_cast<size_t>(kind)] : nullptr;
}

int Connectable::sourceCount(Class kind) const
{
    const std::vector<Object*>* list = sources(kind);
    return list ? static_cast<int>(list->size()) : 0;
}

Object* Connectable::source(Class kind, int i) const
{
    const std::vector<Object*>* list = sources(kind);
    // The single bounds check also rejects a negative i.
    return list && i >= 0 && static_cast<size_t>(i) < list->size() ? (*list)[static_cast<size_t>(i)] : nullptr;
}

const Property* Object::findProperty(const std::string& propertyName) const
{
    // An own property shadows the type default of the same name.
    const auto own = properties_.find(propertyName);
    if (own != properties_.end()) {
        return &own->second;
    }
    if (defaults_ == nullptr) {
        return nullptr;
    }
    const auto shared = defaults_->find(propertyName);
    return shared == defaults_->end() ? nullptr : &shared->second;
}

Property& Object::setProperty(Property property)
{
    // The key is copied first because `property` is moved into the map in the same expression.
    const std::string key = property.name();
    return properties_.insert_or_assign(key, std::move(property)).first->second;
}

Property& Object::ownProperty(const std::string& propertyName)
{
    const auto own = properties_.find(propertyName);
    if (own != properties_.end()) {
        return own->second;
    }
    // Only the shared defaults can match here. The copy drops the default's sources, so sources
    // later added to it stay on this object alone. With no default, the new property has an empty
    // type and no values.
    const Property* shared = findProperty(propertyName);
    return setProperty(shared ? shared->withoutSources() : Property(propertyName, "", std::vector<Value>{}));
}

} // namespace fbx
