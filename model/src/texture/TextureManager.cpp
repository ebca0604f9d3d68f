// The texture cache: one object per key, looked up with insert-on-miss.
#include "model/src/texture/TextureManager.h"

#include <utility>

// Constant-initialised, so it is null before any static initialiser asks for the instance.
TextureManager* TEXTURE_MANAGER_INSTANCE = nullptr;

TextureManager* TextureManager::instance()
{
    if (TEXTURE_MANAGER_INSTANCE == nullptr) {
        TEXTURE_MANAGER_INSTANCE = new TextureManager();
    }
    return TEXTURE_MANAGER_INSTANCE;
}

void TextureManager::load(std::string path)
{
    loadTexture(path, false);
}

void TextureManager::loadCubeMap(std::string folder)
{
    loadTexture(folder, true);
}

void TextureManager::loadTexture(const std::string& key, bool isCubeMap)
{
    const auto [entry, inserted] = textures_.try_emplace(key);
    if (inserted) {
        entry->second = std::make_unique<Texture>(key, isCubeMap);
    }
}

void TextureManager::loadLayered(std::vector<std::string> names)
{
    const auto [entry, inserted] = layeredSets_.try_emplace(layeredKey(names));
    if (inserted) {
        entry->second = std::make_unique<LayeredTexture>(std::move(names));
    }
}

Texture* TextureManager::get(std::string path)
{
    return textures_[path].get();
}

LayeredTexture* TextureManager::getLayered(std::string key)
{
    return layeredSets_[key].get();
}
