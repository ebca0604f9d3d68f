// A texture read from an image file.
#pragma once

#include "platform/fbx/Texture.h"

namespace fbx {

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

} // namespace fbx
