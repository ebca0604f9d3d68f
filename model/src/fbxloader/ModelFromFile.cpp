// The Model constructor that reads an FBX model file and the collider file beside it.
#include <cstdio>
#include <new>
#include <utility>

#include "app/AssetPaths.h"
#include "app/MasterClock.h"
#include "model/src/fbxloader/FbxLoader.h"
#include "platform/fbx/Scene.h"
#include "renderer/drawables/Model.h"
#include "renderer/programs/DebugShader.h"
#include "renderer/programs/StaticShader.h"

namespace {

// Runs one walk of an import; running out of memory in it ends the walk with a line instead of
// the program, and false.
template <typename Walk>
bool walkWithinMemory(const std::string& path, Walk walk)
{
    try {
        walk();
        return true;
    } catch (const std::bad_alloc&) {
        std::printf("ERROR %s : %d FbxLoader ran out of memory reading '%s'\n", __FILE__, __LINE__, path.c_str());
        return false;
    }
}

} // namespace

Model::Model(std::string name, ViewBroadcaster* broadcaster, int kind)
    : UpdateInterface(broadcaster), kind_(kind), clock_(MasterClock::instance())
{
    debugShader_ = new DebugShader("debugShader");
    const std::string path = MESHES_PATH + name;
    loader_ = new FbxLoader(path);
    if (loader_->scene() != nullptr &&
        !walkWithinMemory(path, [this] { loader_->loadMeshes(this, loader_->scene()->rootNode()); })) {
        // A walk cut short leaves lists out of step: the file gives nothing, as a failed import.
        meshData_ = MeshData();
        textures_.clear();
    }
    if (kind_ == MODEL_KIND_STATIC) {
        meshBuffers_.upload(meshData_);
        staticShader_ = new StaticShader("staticShader");
        colliderMode_ = 0;
        delete loader_;
        loader_ = nullptr;
        const std::string colliderPath = MESHES_PATH + modelFolder(name) + "/collider.fbx";
        FbxLoader collider(colliderPath);
        if (collider.scene() != nullptr &&
            !walkWithinMemory(colliderPath, [&] { collider.loadColliders(this, collider.scene()->rootNode()); })) {
            collider_ = Collider();
        }
    } else if (kind_ == MODEL_KIND_ANIMATED) {
        colliderMode_ = 1;
    }
    clock_->addTickListener([this](int ms) { tick(ms); });
}
