// The class hierarchy of scene objects.
#include "platform/fbx/Class.h"

namespace fbx {

namespace {

// Only the two texture kinds have a parent other than Object; Texture and every other class go
// straight to Object.
Class parentOf(Class kind)
{
    switch (kind) {
    case Class::FileTexture:
    case Class::LayeredTexture:
        return Class::Texture;
    default:
        return Class::Object;
    }
}

} // namespace

// Example: FileTexture tested against Object steps FileTexture, Texture, Object and is true on the
// third test. Mesh tested against Texture reaches Object and is false.
bool derivesFrom(Class kind, Class base)
{
    for (;;) {
        if (kind == base) {
            return true;
        }
        if (kind == Class::Object) {
            return false;
        }
        kind = parentOf(kind);
    }
}

} // namespace fbx
