// Materials and textures of a scene; file textures carry the image's file name.
#pragma once

#include "platform/fbx/Object.h"

namespace fbx {

class SurfaceMaterial : public Object {
public:
    static constexpr Class CLASS = Class::SurfaceMaterial;
    SurfaceMaterial(int64_t id, std::string name) : Object(CLASS, id, std::move(name)) {}
};

class Texture : public Object {
public:
    static constexpr Class CLASS = Class::Texture;

protected:
    Texture(Class kind, int64_t id, std::string name) : Object(kind, id, std::move(name)) {}
};

class FileTexture : public Texture {
public:
    static constexpr Class CLASS = Class::FileTexture;
    FileTexture(int64_t id, std::string name, std::string fileName)
        : Texture(CLASS, id, std::move(name)), fileName_(std::move(fileName))
    {
    }

    // As the file stores it: absolute, or relative when no absolute name was written.
    const std::string& fileName() const { return fileName_; }

private:
    std::string fileName_;
};

// Its layers are its FileTexture (or other Texture) sources, in order.
class LayeredTexture : public Texture {
public:
    static constexpr Class CLASS = Class::LayeredTexture;
    LayeredTexture(int64_t id, std::string name) : Texture(CLASS, id, std::move(name)) {}
};

} // namespace fbx
