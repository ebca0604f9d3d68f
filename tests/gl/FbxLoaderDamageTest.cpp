// Damaged files that still parse reach the loader with odd counts and indices: whatever they
// hold, its lists stay in step and nothing is read past their ends (run it with ASan to see).
#include <gtest/gtest.h>

#include "app/AssetPaths.h"
#include "model/src/fbxloader/FbxLoader.h"
#include "platform/fbx/Scene.h"
#include "tests/gl/LoaderFixtures.h"
#include "tests/gl/ModelFileFolder.h"
#include "tests/support/OutputCapture.h"

namespace {

// Everything the loader reads: per-corner normals, indexed UVs, three materials with file and
// layered textures, two nodes with transforms.
fbxwriter::SceneDescription fullScene()
{
    fbxwriter::MeshDescription quad = quadMesh("Quad");
    quad.normals = std::vector<fbx::Double3>(6, {0, 0, 1});
    quad.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    quad.uvIndices = {0, 1, 2, 0, 2, 3};
    quad.materialIndices = {0, 1};
    fbxwriter::SceneDescription scene;
    const int node = addMeshNode(scene, quad, -1,
                                 {materialWith({fileTexture("C:\\art\\a.png")}),
                                  materialWith({layeredTexture({fileTexture("b.png"), fileTexture("c.png")})}),
                                  materialWith({fileTexture("d.png")})});
    scene.nodes[static_cast<std::size_t>(node)].transform.rotation = {10, 20, 30};
    fbxwriter::MeshDescription triangle = separateTriangles("Triangle", 1);
    triangle.normals = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    triangle.normalMode = {"ByControlPoint", "Direct"};
    addMeshNode(scene, triangle, node);
    return scene;
}

// Loads one-byte corruptions of the file (every fifth byte, which reaches every record: each
// load costs a file write) into the same model and checks after each that the model's lists
// still belong together.
void loadEveryCorruption(ModelFileFolder& folder, Model& model, const std::string& bytes)
{
    MeshData& data = model.meshData();
    // Damaged files print their import failures.
    OutputCapture quiet;
    for (std::size_t at = 0; at < bytes.size(); at += 5) {
        std::string damaged = bytes;
        damaged[at] = static_cast<char>(~damaged[at]);
        folder.writeMesh("damaged/damaged.fbx", damaged);
        FbxLoader loader(MESHES_PATH + "damaged/damaged.fbx");
        loader.loadMeshes(&model, loader.scene()->rootNode());
        loader.loadColliders(&model, loader.scene()->rootNode());
        ASSERT_EQ(data.normals().size(), data.positions().size()) << "byte " << at;
        ASSERT_EQ(data.debugLines().size(), 2 * data.positions().size()) << "byte " << at;
        for (const TextureEntry& entry : model.textures()) {
            ASSERT_GE(entry.vertexCount, 0) << "byte " << at;
        }
    }
}

class FbxLoaderDamageTest : public ::testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(Kinds, FbxLoaderDamageTest, testing::Values(MODEL_KIND_STATIC, MODEL_KIND_ANIMATED),
                         [](const testing::TestParamInfo<int>& kind) {
                             return kind.param == MODEL_KIND_STATIC ? std::string("Static") : std::string("Animated");
                         });

} // namespace

TEST_P(FbxLoaderDamageTest, FlippedBytesLeaveTheListsInStep)
{
    ModelFileFolder folder;
    folder.writeModel("start/start.fbx", fullScene());
    Model& model = *folder.load("start/start.fbx", GetParam()).model;
    const MeshData& data = model.meshData();
    ASSERT_FALSE(data.positions().empty());

    loadEveryCorruption(folder, model, fbxwriter::writeScene(fullScene(), binary7400()));
    if (GetParam() == MODEL_KIND_STATIC) {
        // One UV and one index per corner, the indices counting them.
        EXPECT_EQ(data.uvs().size(), data.positions().size());
        ASSERT_EQ(data.indices().size(), data.positions().size());
        for (std::size_t i = 0; i < data.indices().size(); ++i) {
            ASSERT_EQ(data.indices()[i], static_cast<int>(i));
        }
        EXPECT_GT(model.collider().triangles().size(), 0u);
    } else {
        // Indices stay inside the control points read so far.
        for (const int index : data.indices()) {
            ASSERT_GE(index, 0);
            ASSERT_LT(static_cast<std::size_t>(index), data.positions().size());
        }
        EXPECT_GT(model.collider().volumes().size(), 0u);
    }
}
