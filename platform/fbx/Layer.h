// One layer of a mesh: the elements it uses.
#pragma once

#include "platform/fbx/LayerElement.h"

namespace fbx {

// Each element is null when the layer has none of that kind.
struct Layer {
    // UVs of the diffuse channel, the one channel this reader knows.
    const LayerElement* uvs = nullptr;
    const LayerElement* materials = nullptr;
};

} // namespace fbx
