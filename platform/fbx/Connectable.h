// What objects and properties share: the objects connected to them as sources, in file order.
#pragma once

#include <array>
#include <memory>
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

    void addSource(Object* object);

protected:
    Connectable() = default;
    ~Connectable() = default;
    Connectable(Connectable&&) = default;
    Connectable& operator=(Connectable&&) = default;

private:
    // Each source in the list of its class and of every class it derives from, so that counts
    // and look-ups by class take constant time; made on the first source, as most have none.
    using ListsByClass = std::array<std::vector<Object*>, CLASS_COUNT>;
    const std::vector<Object*>* sources(Class kind) const;

    std::unique_ptr<ListsByClass> sources_;
};

} // namespace fbx
