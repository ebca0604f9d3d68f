// A surface material; its textures hang on its "DiffuseColor" property.
#pragma once

#include "platform/fbx/Object.h"

namespace fbx {

class SurfaceMaterial : public Object {
public:
    static constexpr Class CLASS = Class::SurfaceMaterial;
    explicit SurfaceMaterial(std::string name) : Object(CLASS, std::move(name)) {}
};

} // namespace fbx
