// Lays a scene description out as the records of an FBX 7.x document.
#pragma once

#include "platform/fbx/Document.h"
#include "tools/fbxwriter/SceneDescription.h"

namespace fbxwriter {

class DocumentLayout {
public:
    // Header sections, Definitions, Objects (Geometry, Model, Material, Texture, LayeredTexture),
    // Connections and Takes. Binary documents also carry the FileId record.
    static fbx::Document build(const SceneDescription& scene, int version, bool binary);
};

} // namespace fbxwriter
