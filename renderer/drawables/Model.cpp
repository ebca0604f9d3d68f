// A model built from mesh data, and the operations of every model: drawing, camera matrices,
// ticks, the texture list, the collider and the instance offsets.
#include "renderer/drawables/Model.h"

#include <algorithm>
#include <utility>

#include "app/MasterClock.h"
#include "model/src/fbxloader/FbxLoader.h"
#include "model/src/texture/TextureManager.h"
#include "renderer/programs/DebugShader.h"
#include "renderer/programs/StaticShader.h"

TextureManager* MODEL_TEXTURE_MANAGER = TextureManager::instance();

void Collider::setPosition(Vector4 position)
{
    for (BoundingVolume& volume : volumes_) {
        volume.setPosition(position);
    }
}

// Adopts the static program and makes its own debug program; the destructor deletes both and the
// loader, which this constructor leaves null.
Model::Model(ViewBroadcaster* broadcaster, MeshData& mesh, StaticShader* shader)
    : UpdateInterface(broadcaster), meshData_(mesh), staticShader_(shader),
      debugShader_(new DebugShader("debugShader")), clock_(MasterClock::instance())
{
    // Uploads meshData_, the model's own copy of mesh, so later changes to the caller's mesh are
    // not seen.
    meshBuffers_.upload(meshData_);
}

Model::~Model()
{
    delete loader_;
    delete debugShader_;
    delete staticShader_;
}

void Model::perFrame()
{
    if (staticShader_ != nullptr) {
        staticShader_->draw(*this);
    }
}

void Model::viewChanged(Matrix view)
{
    transform_.setView(view);
    // The inverse transpose keeps normals perpendicular to surfaces under non-uniform scale.
    transform_.setNormal(view.inverse().transpose());
}

void Model::projectionChanged(Matrix projection)
{
    transform_.setProjection(projection);
}

void Model::tick(int ms)
{
    stateVector_.update(ms);
    const Vector4 p = stateVector_.position();
    std::lock_guard<std::mutex> lock(tickMutex_);
    collider_.setPosition(p);
    // Only the translation column is written, so rotation and scale set through setModelMatrix
    // survive each tick.
    Matrix& model = transform_.model();
    model.at(0, 3) = p.x();
    model.at(1, 3) = p.y();
    model.at(2, 3) = p.z();
}

Matrix Model::modelMatrix() const
{
    std::lock_guard<std::mutex> lock(tickMutex_);
    // Returned by value under the lock, so a draw never sees a translation half rewritten by tick.
    return transform_.model();
}

void Model::setModelMatrix(const Matrix& model)
{
    std::lock_guard<std::mutex> lock(tickMutex_);
    transform_.setModel(model);
}

void Model::addTexture(std::string path, int vertexCount)
{
    // An empty path still adds its entry, so its vertices stay counted, but nothing is loaded for
    // it.
    textures_.push_back({path, vertexCount});
    if (!path.empty()) {
        MODEL_TEXTURE_MANAGER->load(std::move(path));
    }
}

void Model::addLayeredTextures(std::vector<std::string> names, int vertexCount)
{
    // The stored name is the manager's key for the whole set, which layeredTextures later looks
    // up.
    textures_.push_back({TextureManager::layeredKey(names), vertexCount});
    MODEL_TEXTURE_MANAGER->loadLayered(std::move(names));
}

void Model::addColliderTriangle(ColliderTriangle triangle)
{
    // No lock: tick's setPosition walks only the volumes, never the triangles.
    collider_.addTriangle(triangle);
}

void Model::addBoundingVolume(BoundingVolume volume)
{
    std::lock_guard<std::mutex> lock(tickMutex_);
    collider_.addVolume(volume);
}

Texture* Model::texture(std::string path) const
{
    return MODEL_TEXTURE_MANAGER->get(std::move(path));
}

LayeredTexture* Model::layeredTextures(std::string name) const
{
    return MODEL_TEXTURE_MANAGER->getLayered(std::move(name));
}

int Model::textureListVertexCount() const
{
    int count = 0;
    for (const TextureEntry& entry : textures_) {
        count += entry.vertexCount;
    }
    return count;
}

void Model::setInstanceOffsets(std::vector<Vector4> offsets)
{
    instanced_ = true;
    // Offsets past 300 are dropped: 350 positions give a count of 300. An empty list still marks
    // the model instanced, with count 0.
    const std::size_t count = std::min<std::size_t>(offsets.size(), MAX_INSTANCE_OFFSETS);
    for (std::size_t i = 0; i < count; ++i) {
        instanceOffsets_[i * 3 + 0] = offsets[i].x();
        instanceOffsets_[i * 3 + 1] = offsets[i].y();
        instanceOffsets_[i * 3 + 2] = offsets[i].z();
    }
    instanceCount_ = static_cast<int>(count);
}

std::string Model::modelFolder(const std::string& name)
{
    // With no "/", find gives npos and substr keeps the whole name; "trees/oak" gives "trees".
    return name.substr(0, name.find('/'));
}
