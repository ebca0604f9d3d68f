// MeshData lists: index edits and value semantics.
#include <vector>

#include <gtest/gtest.h>

#include "model/src/MeshData.h"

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

    MeshData copy = mesh;
    copy.positions().push_back(Vector4(4, 5, 6, 1));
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
