// Base of file and layered textures, for sources counted over every kind of texture.
#pragma once

#include "platform/fbx/Object.h"

namespace fbx {

class Texture : public Object {
public:
    static constexpr Class CLASS = Class::Texture;

protected:
    Texture(Class kind, std::string name) : Object(kind, std::move(name)) {}
};

} // namespace fbx
