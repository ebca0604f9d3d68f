// Materials and textures of a scene; file textures carry the image's file name.
#pragma once

#include "platform/fbx/Object.h"

namespace fbx {

class SurfaceMaterial : public Object {
public:
    static constexpr Class CLASS = Class::SurfaceMaterial;
    explicit SurfaceMaterial(std::string name) : Object(CLASS, std::move(name)) {}
};

class Texture : public Object {
public:
    static constexpr Class CLASS = Class::Texture;

protected:
    Texture(Class kind, std::string name) : Object(kind, std::move(name)) {}
};

class FileTexture : public Texture {
public:
    static constexpr Class CLASS = Class::FileTexture;
    FileTexture(std::string name, std::string fileName)
        : Texture(CLASS, std::move(name)), fileName_(std::move(fileName))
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
    explicit LayeredTexture(std::string name) : Texture(CLASS, std::move(name)) {}
};

} // namespace fbx
