// Scene ownership of its objects.
#include "platform/fbx/Scene.h"

#include "platform/fbx/Manager.h"

namespace fbx {

Scene* Scene::create(Manager* manager, const std::string& name)
{
    // Without a manager nothing is made.
    return manager ? manager->make<Scene>(name) : nullptr;
}

// clear() runs here so that rootNode is non-null from construction on.
Scene::Scene(Manager& manager, std::string name) : ManagedObject(manager, std::move(name)) { clear(); }

void Scene::setContent(SceneContent content) { content_ = std::move(content); }

void Scene::clear()
{
    SceneContent empty;
    empty.objects.push_back(std::make_unique<Node>("RootNode"));
    // The pointer is taken before the move; moving a unique_ptr keeps the heap address, so root
    // stays valid inside content_.
    empty.root = static_cast<Node*>(empty.objects.back().get());
    content_ = std::move(empty);
}

} // namespace fbx
