// Builds scene objects from parsed records and links them through the Connections section.
#pragma once

#include <string>

#include "platform/fbx/Document.h"
#include "platform/fbx/Scene.h"

namespace fbx {

class SceneBuilder {
public:
    // False with `error` set when an object record is damaged.
    static bool build(const Document& document, SceneContent& out, std::string& error);
};

} // namespace fbx
