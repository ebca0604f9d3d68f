// What objects and properties share: the objects connected to them as sources, in file order.
#pragma once

#include <vector>

#include "platform/fbx/Class.h"

namespace fbx {

class Object;

class Connectable {
public:
    // Sources that are of class `kind` or derive from it.
    int sourceCount(Class kind) const;
    // Source i among those of class `kind`; null when i is out of range.
    Object* source(Class kind, int i) const;

    template <typename T>
    int sourceCount() const
    {
        return sourceCount(T::CLASS);
    }
    template <typename T>
    T* source(int i) const
    {
        return static_cast<T*>(source(T::CLASS, i));
    }

    void addSource(Object* object) { sources_.push_back(object); }

protected:
    Connectable() = default;
    ~Connectable() = default;

private:
    std::vector<Object*> sources_;
};

} // namespace fbx
