// One drawable mesh of the scene: geometry on the CPU and GPU, the texture list that splits it by
// material, instance offsets, a collider and the camera matrices it receives.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "app/Matrix.h"
#include "app/StateVector.h"
#include "app/TransformBlock.h"
#include "app/UpdateInterface.h"
#include "model/src/MeshBuffers.h"
#include "model/src/MeshData.h"

class DebugShader;
class FbxLoader;
class LayeredTexture;
class MasterClock;
class StaticShader;
class Texture;
class TextureManager;
class ViewBroadcaster;

constexpr int MODEL_KIND_STATIC = 0;
constexpr int MODEL_KIND_ANIMATED = 1;
constexpr int MAX_INSTANCE_OFFSETS = 300;

// The Model code's own handle on the texture cache, set before main.
extern TextureManager* MODEL_TEXTURE_MANAGER;

struct BoundingVolume {
    BoundingVolume(float halfSize_, Vector4 centre_) : halfSize(halfSize_), centre(centre_) {}
    void setPosition(Vector4 p) { position = p; }

    float halfSize;
    Vector4 centre;
    Vector4 position;
};

struct ColliderTriangle {
    Vector4 a;
    Vector4 b;
    Vector4 c;
};

class Collider {
public:
    void addVolume(BoundingVolume volume) { volumes_.push_back(volume); }
    void addTriangle(ColliderTriangle triangle) { triangles_.push_back(triangle); }
    void setPosition(Vector4 position);
    const std::vector<BoundingVolume>& volumes() const { return volumes_; }
    const std::vector<ColliderTriangle>& triangles() const { return triangles_; }

private:
    std::vector<BoundingVolume> volumes_;
    std::vector<ColliderTriangle> triangles_;
};

// The name of an entry without texture (a material slot with none, or a mesh without materials):
// its corners draw with a neutral texture.
constexpr const char* UNTEXTURED_ENTRY = "";

// A run of the triangle list drawn with one texture, with a layered set when the name starts
// with "Layered", or with none.
struct TextureEntry {
    std::string name;
    int vertexCount;
};

class Model : public UpdateInterface {
public:
    // A static model from ready geometry; takes ownership of the program.
    Model(ViewBroadcaster* broadcaster, MeshData& mesh, StaticShader* shader);
    // A model read from the FBX file MESHES_PATH + name, with its collider file beside it.
    Model(std::string name, ViewBroadcaster* broadcaster, int kind);
    ~Model() override;

    void keyPressed(int, int, int) override {}
    void keyReleased(int, int, int) override {}
    void mouseMoved(double, double) override {}
    void perFrame() override;
    void viewChanged(Matrix view) override;
    void projectionChanged(Matrix projection) override;
    // The 5 ms clock step of a file-loaded model: keeps the translation and the volumes on the
    // state vector's position.
    void tick(int ms);

    // Filled by the FBX loader.
    MeshData& meshData() { return meshData_; }
    const MeshData& meshData() const { return meshData_; }
    int kind() const { return kind_; }
    int colliderMode() const { return colliderMode_; }
    void addTexture(std::string path, int vertexCount);
    void addLayeredTextures(std::vector<std::string> names, int vertexCount);
    void addColliderTriangle(ColliderTriangle triangle);
    void addBoundingVolume(BoundingVolume volume);

    // The view, projection and normal matrices belong to the main thread. The model matrix's
    // translation is rewritten by the tick thread: read and write it through modelMatrix and
    // setModelMatrix, which hand it over whole.
    TransformBlock& transform() { return transform_; }
    Matrix modelMatrix() const;
    void setModelMatrix(const Matrix& model);
    MeshBuffers& meshBuffers() { return meshBuffers_; }
    const std::vector<TextureEntry>& textures() const { return textures_; }
    Texture* texture(std::string path) const;
    LayeredTexture* layeredTextures(std::string name) const;
    // Number of triangle-list entries the texture list covers.
    int textureListVertexCount() const;

    bool isInstanced() const { return instanced_; }
    const float* instanceOffsets() const { return instanceOffsets_; }
    int instanceCount() const { return instanceCount_; }
    // Keeps the first MAX_INSTANCE_OFFSETS positions' x, y and z.
    void setInstanceOffsets(std::vector<Vector4> offsets);

    StateVector& stateVector() { return stateVector_; }
    // No model of this system is animated, so no bone matrices exist.
    std::vector<Matrix> bones() const { return {}; }
    const Collider& collider() const { return collider_; }

    // The part of a model name before its first "/", or the whole name.
    static std::string modelFolder(const std::string& name);

private:
    StateVector stateVector_;
    MeshData meshData_;
    MeshBuffers meshBuffers_;
    TransformBlock transform_;
    StaticShader* staticShader_ = nullptr;
    DebugShader* debugShader_ = nullptr;
    FbxLoader* loader_ = nullptr;
    int kind_ = MODEL_KIND_STATIC;
    MasterClock* clock_ = nullptr;
    std::vector<TextureEntry> textures_;
    int colliderMode_ = 0;
    Collider collider_;
    bool instanced_ = false;
    float instanceOffsets_[MAX_INSTANCE_OFFSETS * 3] = {};
    int instanceCount_ = 0;
    // Guards the model matrix and the collider's positions between the tick and the draws.
    mutable std::mutex tickMutex_;
};
