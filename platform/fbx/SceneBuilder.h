// Builds scene objects from parsed records and links them through the Connections section.
#pragma once

#include <string>

#include "platform/fbx/Document.h"
#include "platform/fbx/Scene.h"

namespace fbx {

class SceneBuilder {
public:
    // Levels of nodes below the root that a scene may have: far beyond real rigs (tens of
    // levels), and low enough that callers may walk the tree recursively.
    static constexpr int MAX_NODE_DEPTH = 1000;

    // False with `error` set when an object record is damaged or the nodes nest too deeply.
    static bool build(const Document& document, SceneContent& out, std::string& error);
};

} // namespace fbx
