// A stack of textures: its layers are its Texture sources, in order.
#pragma once

#include "platform/fbx/Texture.h"

namespace fbx {

class LayeredTexture : public Texture {
public:
    static constexpr Class CLASS = Class::LayeredTexture;
    explicit LayeredTexture(std::string name) : Texture(CLASS, std::move(name)) {}
};

} // namespace fbx
