// The ordered 2D textures of one layered material; they are its own and never enter the cache.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/src/texture/Texture.h"

class LayeredTexture {
public:
    // One texture per name, in order, also for names whose image does not load (id 0).
    explicit LayeredTexture(std::vector<std::string> names);

    std::vector<Texture*> textures() const;

private:
    std::vector<std::unique_ptr<Texture>> textures_;
};
