// The Model constructor that reads an FBX model file and the collider file beside it.
#include <utility>

#include "app/AssetPaths.h"
#include "app/MasterClock.h"
#include "model/src/fbxloader/FbxLoader.h"
#include "platform/fbx/Scene.h"
#include "renderer/DebugShader.h"
#include "renderer/Model.h"
#include "renderer/StaticShader.h"

Model::Model(std::string name, ViewBroadcaster* broadcaster, int kind)
    : UpdateInterface(broadcaster), kind_(kind), clock_(MasterClock::instance())
{
    debugShader_ = new DebugShader("debugShader");
    loader_ = new FbxLoader(MESHES_PATH + name);
    if (loader_->scene() != nullptr) {
        loader_->loadMeshes(this, loader_->scene()->rootNode());
    }
    if (kind_ == MODEL_KIND_STATIC) {
        meshBuffers_.upload(meshData_);
        staticShader_ = new StaticShader("staticShader");
        colliderMode_ = 0;
        delete loader_;
        loader_ = nullptr;
        FbxLoader collider(MESHES_PATH + modelFolder(name) + "/collider.fbx");
        if (collider.scene() != nullptr) {
            collider.loadColliders(this, collider.scene()->rootNode());
        }
    } else if (kind_ == MODEL_KIND_ANIMATED) {
        colliderMode_ = 1;
    }
    clock_->addTickListener([this](int ms) { tick(ms); });
}
