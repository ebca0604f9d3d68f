// MeshData lists: index edits, reservations and value semantics.
#include <vector>

#include <gtest/gtest.h>

#include "model/src/MeshData.h"

// Appends join in call order and leave earlier indices alone, so {0, 1, 2} then {0, 2, 3} give all
// six; setIndices replaces the whole list, and an empty list leaves none.
TEST(MeshDataTest, AppendKeepsIndicesUnchangedAndSetReplacesThemAll)
{
    MeshData mesh;
    mesh.appendIndices({0, 1, 2});
    mesh.appendIndices({0, 2, 3});
    EXPECT_EQ(mesh.indices(), (std::vector<int>{0, 1, 2, 0, 2, 3}));

    mesh.setIndices({7, 8, 9});
    EXPECT_EQ(mesh.indices(), (std::vector<int>{7, 8, 9}));
    mesh.setIndices({});
    EXPECT_TRUE(mesh.indices().empty());
}

TEST(MeshDataTest, ACopyOwnsItsListsAndWholeListsCanBeReplaced)
{
    MeshData mesh;
    mesh.addPosition(Vector4(1, 2, 3, 1));
    mesh.addNormal(Vector4(0, 1, 0, 0));
    mesh.addUV(Vector2(0.25f, 0.75f));
    mesh.addDebugLinePoint(Vector4(1, 2, 3, 1));
    mesh.appendIndices({0, 0, 0});

    // The copy must own its lists: growing, replacing and clearing them leaves the original with
    // one position, one UV, three indices, one normal and one debug point.
    MeshData copy = mesh;
    copy.positions().push_back(Vector4(4, 5, 6, 1));
    // The accessors give the lists themselves, so a whole list can be assigned through them.
    copy.uvs() = {Vector2(1, 1), Vector2(2, 2)};
    copy.indices().clear();

    EXPECT_EQ(mesh.positions().size(), 1u);
    EXPECT_EQ(mesh.uvs().size(), 1u);
    EXPECT_FLOAT_EQ(mesh.uvs()[0].v, 0.75f);
    EXPECT_EQ(mesh.indices().size(), 3u);
    EXPECT_EQ(mesh.normals().size(), 1u);
    EXPECT_EQ(mesh.debugLines().size(), 1u);
    EXPECT_EQ(copy.positions().size(), 2u);
    EXPECT_EQ(copy.uvs().size(), 2u);
}

TEST(MeshDataTest, FillingUpToTheReservedVerticesNeverMovesTheLists)
{
    MeshData mesh;
    mesh.addPosition(Vector4(1, 2, 3, 1));
    constexpr std::size_t VERTICES = 1000;
    // Must leave room for VERTICES vertices in all, the existing position included, and for twice
    // as many debug line points, while changing no size.
    mesh.reserve(VERTICES);
    ASSERT_EQ(mesh.positions().size(), 1u);
    ASSERT_TRUE(mesh.normals().empty() && mesh.uvs().empty() && mesh.debugLines().empty());
    // Pointers are taken after reserve, so any reallocation during the fill changes data() and
    // fails the checks after the loop.
    const Vector4* positions = mesh.positions().data();
    const Vector4* normals = mesh.normals().data();
    const Vector2* uvs = mesh.uvs().data();
    const Vector4* lines = mesh.debugLines().data();
    for (std::size_t i = 0; i < VERTICES; ++i) {
        // One position already exists, so the loop adds VERTICES - 1 more and the total is exactly
        // VERTICES.
        if (i > 0) {
            mesh.addPosition(Vector4(0, 0, 0, 1));
        }
        mesh.addNormal(Vector4(0, 1, 0, 1));
        mesh.addUV(Vector2(0, 0));
        mesh.addDebugLinePoint(Vector4(0, 0, 0, 1));
        mesh.addDebugLinePoint(Vector4(0, 1, 0, 1));
    }
    EXPECT_EQ(mesh.positions().data(), positions);
    EXPECT_EQ(mesh.normals().data(), normals);
    EXPECT_EQ(mesh.uvs().data(), uvs);
    EXPECT_EQ(mesh.debugLines().data(), lines);
    EXPECT_EQ(mesh.positions().size(), VERTICES);
    EXPECT_EQ(mesh.debugLines().size(), 2 * VERTICES);
    // The y of 2 from the first position shows that reserve kept the element added before it.
    EXPECT_FLOAT_EQ(mesh.positions()[0].y(), 2.0f);
}
