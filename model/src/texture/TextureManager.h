// Process-wide cache that creates each texture, cube map and layered set once per key.
// Main thread only; created on first use and never destroyed.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/src/texture/LayeredTexture.h"
#include "model/src/texture/Texture.h"

class TextureManager {
public:
    TextureManager(const TextureManager&) = delete;
    TextureManager& operator=(const TextureManager&) = delete;

    static TextureManager* instance();

    // Loads do nothing for a key already present, even one that get inserted with no object.
    void load(std::string path);
    void loadCubeMap(std::string folder);
    void loadLayered(std::vector<std::string> names);

    // An absent key is inserted with no object and yields null.
    Texture* get(std::string path);
    LayeredTexture* getLayered(std::string key);

    // "Layered" followed by the names with nothing between them. Defined here, so that a build
    // without the cache's textures (the loader fuzzer's) makes the same keys.
    static std::string layeredKey(const std::vector<std::string>& names)
    {
        std::string key = "Layered";
        for (const std::string& name : names) {
            key += name;
        }
        return key;
    }

private:
    TextureManager() = default;
    void loadTexture(const std::string& key, bool isCubeMap);

    // 2D textures by file path and cube maps by folder, in one map.
    std::map<std::string, std::unique_ptr<Texture>> textures_;
    std::map<std::string, std::unique_ptr<LayeredTexture>> layeredSets_;
};

extern TextureManager* TEXTURE_MANAGER_INSTANCE;
