// The show's own tree and collider files loaded into a Model, checked against Assimp's reading.
#include <algorithm>

#include <gtest/gtest.h>

#include "renderer/passes/CopyCulling.h"
#include "renderer/passes/ReversedTwins.h"
#include "tests/gl/LoaderFixtures.h"
#include "tests/gl/ModelFileFolder.h"
#include "tests/unit/AssimpSummary.h"
#include "tools/assetgen/TreeModel.h"

namespace {

// Each axis index is compared for both low and high corners within 1e-3, and the index is printed
// so a failure names the axis.
void expectSameBounds(const MeshSummary& ours, const MeshSummary& theirs)
{
    for (std::size_t axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(ours.low[axis], theirs.low[axis], 1e-3) << "axis " << axis;
        EXPECT_NEAR(ours.high[axis], theirs.high[axis], 1e-3) << "axis " << axis;
    }
}

class TreeModelLoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tree files are generated into the meshes directory before every load, so each test
        // reads freshly written files.
        writeTreeModels(folder.meshesDirectory());
        LoadedModel loaded = folder.load("tree/tree.fbx");
        output = loaded.output;
        tree = loaded.model;
    }

    ModelFileFolder folder;
    std::string output;
    Model* tree = nullptr;
};

} // namespace

TEST_F(TreeModelLoadTest, BarkAndLeavesEntriesCoverEveryCornerInOrder)
{
    // Any loader message in output fails this check; a clean load prints nothing.
    EXPECT_EQ(output, "");
    const std::size_t corners = tree->meshData().positions().size();
    ASSERT_GT(corners, 0u);
    EXPECT_EQ(corners % 3, 0u);
    EXPECT_EQ(tree->meshData().normals().size(), corners);
    EXPECT_EQ(tree->meshData().uvs().size(), corners);
    // The mesh is unindexed, with one normal, uv and index per corner. Debug lines take two
    // entries per corner, and the last index is corners - 1.
    EXPECT_EQ(tree->meshData().debugLines().size(), 2 * corners);
    EXPECT_EQ(tree->meshData().indices().size(), corners);
    EXPECT_EQ(tree->meshData().indices().back(), static_cast<int>(corners) - 1);

    const std::vector<Entry> list = entries(*tree);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].first, "../assets/textures/tree/bark.png");
    EXPECT_EQ(list[1].first, "../assets/textures/tree/leaves.png");
    EXPECT_GT(list[0].second, 0);
    EXPECT_GT(list[1].second, 0);
    // A bark count that is a multiple of 3 makes the leaves entry start on a triangle boundary.
    EXPECT_EQ(list[0].second % 3, 0);
    // Entries lie back to back from corner 0. With 300 bark corners and 120 leaf corners, the
    // leaves span [300, 420) and the total is 420.
    EXPECT_EQ(static_cast<std::size_t>(list[0].second + list[1].second), corners);
    EXPECT_EQ(tree->textureListVertexCount(), static_cast<int>(corners));
}

// The forward pass culls back faces only for entries made of reversed twins, as the leaf cards are.
TEST_F(TreeModelLoadTest, TheLeafCardsAreTwoSidedAndTheBarkIsNot)
{
    const std::vector<Entry> list = entries(*tree);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_FALSE(everyTriangleHasReversedTwin(tree->meshData(), 0, list[0].second));
    // The ranges are passed as a start and a count. The leaves start right after the bark's
    // list[0].second corners.
    EXPECT_TRUE(everyTriangleHasReversedTwin(tree->meshData(), list[0].second, list[1].second));
}

// The trunk and its four branches are five closed tubes facing out, so the forward pass may cull
// the bark's back faces.
TEST_F(TreeModelLoadTest, TheBarkIsFiveClosedTubesFacingOut)
{
    const std::vector<Entry> list = entries(*tree);
    ASSERT_EQ(list.size(), 2u);
    const std::vector<int> pieces = edgeConnectedPieces(tree->meshData(), 0, list[0].second);
    ASSERT_FALSE(pieces.empty());
    // A largest piece number of 4 means pieces 0 to 4, which is five separate edge-connected
    // parts.
    EXPECT_EQ(*std::max_element(pieces.begin(), pieces.end()), 4);
    EXPECT_TRUE(isClosedFacingOut(tree->meshData(), 0, list[0].second));
}

TEST_F(TreeModelLoadTest, TrianglesAndWorldBoundsAgreeWithAssimp)
{
    const MeshSummary theirs = assimpSummary(folder.meshesDirectory() + "tree/tree.fbx");
    MeshSummary ours;
    for (const Vector4& p : tree->meshData().positions()) {
        ours.include(p.x(), p.y(), p.z());
    }
    EXPECT_EQ(tree->meshData().positions().size() / 3, theirs.polygons);
    // This also checks that Assimp triangulated the file, since every polygon must have exactly 3
    // corners.
    EXPECT_EQ(theirs.corners, 3 * theirs.polygons);
    expectSameBounds(ours, theirs);
}

TEST_F(TreeModelLoadTest, ColliderTrianglesAndBoundsAgreeWithAssimp)
{
    const MeshSummary theirs = assimpSummary(folder.meshesDirectory() + "tree/collider.fbx");
    MeshSummary ours;
    for (const ColliderTriangle& t : tree->collider().triangles()) {
        for (const Vector4& p : {t.a, t.b, t.c}) {
            ours.include(p.x(), p.y(), p.z());
        }
    }
    // Without this guard, an empty collider would match on a count of zero and pass trivially.
    ASSERT_GT(theirs.polygons, 0u);
    EXPECT_EQ(tree->collider().triangles().size(), theirs.polygons);
    expectSameBounds(ours, theirs);
}
