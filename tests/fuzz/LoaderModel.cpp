// The Model as the FBX loader fills it, without GL, for the loader fuzzer: the operations the
// loader calls keep what it hands them, and the file constructor runs the show's import up to
// the upload. Listener registration is left out: fuzzed models come and go by the million.
#include <utility>

#include "app/UpdateInterface.h"
#include "model/src/fbxloader/FbxLoader.h"
#include "model/src/texture/TextureManager.h"
#include "platform/fbx/Scene.h"
#include "renderer/drawables/Model.h"

UpdateInterface::UpdateInterface() = default;

UpdateInterface::UpdateInterface(ViewBroadcaster*) {}

// `name` is the whole path. The scene is walked for meshes and then for colliders, as a kind-0
// model's collider file is (kind 1: bounding volumes); one import serves both walks.
Model::Model(std::string name, ViewBroadcaster* broadcaster, int kind) : UpdateInterface(broadcaster), kind_(kind)
{
    loader_ = new FbxLoader(name);
    colliderMode_ = kind_ == MODEL_KIND_STATIC ? 0 : 1;
    if (loader_->scene() != nullptr) {
        loader_->loadMeshes(this, loader_->scene()->rootNode());
        loader_->loadColliders(this, loader_->scene()->rootNode());
    }
}

Model::~Model() { delete loader_; }

void Model::perFrame() {}

void Model::viewChanged(Matrix) {}

void Model::projectionChanged(Matrix) {}

void Model::addTexture(std::string path, int vertexCount) { textures_.push_back({std::move(path), vertexCount}); }

void Model::addLayeredTextures(std::vector<std::string> names, int vertexCount)
{
    textures_.push_back({TextureManager::layeredKey(names), vertexCount});
}

void Model::addColliderTriangle(ColliderTriangle triangle) { collider_.addTriangle(triangle); }

void Model::addBoundingVolume(BoundingVolume volume) { collider_.addVolume(volume); }
