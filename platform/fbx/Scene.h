// An imported scene: the objects of one file and the root of its node hierarchy.
#pragma once

#include <memory>
#include <vector>

#include "platform/fbx/ManagedObject.h"
#include "platform/fbx/Node.h"

namespace fbx {

// The objects of a scene; the root node is among them.
struct SceneContent {
    std::vector<std::unique_ptr<Object>> objects;
    Node* root = nullptr;
};

class Scene : public ManagedObject {
public:
    // Null when `manager` is null.
    static Scene* create(Manager* manager, const std::string& name);

    Scene(Manager& manager, std::string name);

    // Never null: an empty scene has a root without children.
    Node* rootNode() const { return content_.root; }

    // Replaces everything the scene held.
    void setContent(SceneContent content);
    // Back to an empty scene.
    void clear();

private:
    SceneContent content_;
};

} // namespace fbx
