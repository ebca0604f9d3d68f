// Builds the textures of a layered material, one per file name.
#include "model/src/texture/LayeredTexture.h"

LayeredTexture::LayeredTexture(std::vector<std::string> names)
{
    for (const std::string& name : names) {
        textures_.push_back(std::make_unique<Texture>(name, false));
    }
}

std::vector<Texture*> LayeredTexture::textures() const
{
    std::vector<Texture*> result;
    for (const std::unique_ptr<Texture>& texture : textures_) {
        result.push_back(texture.get());
    }
    return result;
}
