// The show's tree and collider load into exactly the lists they always gave: a digest of every
// byte of the positions, UVs, indices, texture entries and collider triangles. The normals are
// the file's own, one per corner (the leaf cards' front faces share their control points with
// the back faces).
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/gl/LoaderFixtures.h"
#include "tests/gl/ModelFileFolder.h"
#include "tools/assetgen/TreeModel.h"

namespace {

// FNV-1a over raw bytes.
class Digest {
public:
    void add(const void* data, std::size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value_ = (value_ ^ bytes[i]) * 0x100000001b3ULL;
        }
    }
    template <typename T>
    void addList(const std::vector<T>& list)
    {
        const std::uint64_t count = list.size();
        add(&count, sizeof count);
        add(list.data(), list.size() * sizeof(T));
    }
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 0xcbf29ce484222325ULL;
};

class FbxLoaderTreeBytesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeTreeModels(folder.meshesDirectory());
        tree = folder.load("tree/tree.fbx").model;
    }

    ModelFileFolder folder;
    Model* tree = nullptr;
};

} // namespace

TEST_F(FbxLoaderTreeBytesTest, PositionsUvsIndicesEntriesAndColliderKeepTheirBytes)
{
    const MeshData& data = tree->meshData();
    const struct {
        const char* what;
        std::uint64_t digest;
        std::uint64_t expected;
    } lists[] = {
        {"positions", [&] { Digest d; d.addList(float4s(data.positions())); return d.value(); }(), 0x64a70c79952cb987ULL},
        {"uvs", [&] { Digest d; d.addList(float2s(data.uvs())); return d.value(); }(), 0x535d027a965be81fULL},
        {"indices", [&] { Digest d; d.addList(data.indices()); return d.value(); }(), 0x54fa91cbe148ab03ULL},
        {"entries",
         [&] {
             Digest d;
             for (const Entry& entry : entries(*tree)) {
                 d.add(entry.first.data(), entry.first.size() + 1);
                 d.add(&entry.second, sizeof entry.second);
             }
             return d.value();
         }(),
         0xa621b94a88b18a60ULL},
        {"collider",
         [&] {
             std::vector<Float4> corners;
             for (const ColliderTriangle& t : tree->collider().triangles()) {
                 corners.insert(corners.end(), {float4(t.a), float4(t.b), float4(t.c)});
             }
             Digest d;
             d.addList(corners);
             return d.value();
         }(),
         0x95114b17c6425265ULL},
    };
    for (const auto& list : lists) {
        EXPECT_EQ(list.digest, list.expected) << list.what << ": 0x" << std::hex << list.digest;
    }
}

TEST_F(FbxLoaderTreeBytesTest, EachCornerHasTheNormalTheFileGivesIt)
{
    // The tree node has no transform, and its material indices are sorted, so the corners keep
    // the file's order.
    const fbxwriter::SceneDescription scene = treeScene();
    const fbxwriter::MeshDescription& mesh = scene.meshes[0];
    const MeshData& data = tree->meshData();
    ASSERT_EQ(data.normals().size(), mesh.normals.size());
    for (std::size_t k = 0; k < mesh.normals.size(); ++k) {
        const fbx::Double3& n = mesh.normals[k];
        const Float4 expected{float(n[0]), float(n[1]), float(n[2]), 1.0f};
        ASSERT_EQ(float4(data.normals()[k]), expected) << "corner " << k;
        const Vector4& p = data.positions()[k];
        ASSERT_EQ(float4(data.debugLines()[2 * k + 1]), (Float4{p.x() + expected[0], p.y() + expected[1], p.z() + expected[2], 1.0f}))
            << "corner " << k;
    }
}
