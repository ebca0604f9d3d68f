/*
 * Checks the terrain grid and the tree placement built on it. The fixture computes the mesh once
 * per suite in SetUpTestSuite and frees it in TearDownTestSuite. Each test reads it: grid size and
 * vertex order, the two-triangle index layout per cell, normals, texture coordinates and the
 * printed counts. The tree tests check the placed positions and the strict height window of
 * isTreeHeight.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scene/Terrain.h"
#include "scene/TreePlacement.h"
#include "tests/support/OutputCapture.h"

namespace {

class TerrainTest : public ::testing::Test {
protected:
    // Built once for the whole suite and shared through a static pointer. Tests only get a const
    // reference, so none can change the mesh for the others.
    static void SetUpTestSuite() { mesh_ = new TerrainMesh(computeTerrainMesh()); }
    static void TearDownTestSuite()
    {
        delete mesh_;
        mesh_ = nullptr;
    }
    static const TerrainMesh& mesh() { return *mesh_; }

private:
    static TerrainMesh* mesh_;
};

TerrainMesh* TerrainTest::mesh_ = nullptr;

} // namespace

TEST_F(TerrainTest, GridOfFloatStepsHas151RowsOf76)
{
    // 151 * 76 = 11476 vertices, and 150 * 75 = 11250 cells of 6 indices each give 67500 indices.
    EXPECT_EQ(mesh().rows, 151);
    EXPECT_EQ(mesh().columns, 76);
    EXPECT_EQ(mesh().positions.size(), 11476u);
    EXPECT_EQ(mesh().normals.size(), 11476u);
    EXPECT_EQ(mesh().uvs.size(), 11476u);
    EXPECT_EQ(mesh().indices.size(), 67500u);

    const Vector4& first = mesh().positions.front();
    EXPECT_EQ(first.x(), -7.0f);
    // Exact equality pins the height function's value at the first vertex.
    EXPECT_EQ(first.y(), 0.8137655f);
    EXPECT_EQ(first.z(), -15.0f);
    // The accumulated steps fall short of 8 and 15.
    const Vector4& last = mesh().positions.back();
    EXPECT_FLOAT_EQ(last.x(), 7.999771f);
    EXPECT_FLOAT_EQ(last.z(), 14.999542f);
    EXPECT_LT(last.x(), 8.0f);
    EXPECT_LT(last.z(), 15.0f);
    // Vertex number = row * 76 + column.
    EXPECT_EQ(mesh().positions[75].z(), -15.0f);
    EXPECT_FLOAT_EQ(mesh().positions[75].x(), 7.999771f);
    // Row 1 starts again at x = -7 with z one step above -15, so rows advance along z and columns
    // along x.
    EXPECT_GT(mesh().positions[76].z(), -15.0f);
    EXPECT_EQ(mesh().positions[76].x(), -7.0f);
    for (const Vector4& p : mesh().positions) {
        ASSERT_EQ(p.w(), 1.0f);
        ASSERT_TRUE(std::isfinite(p.y()));
    }
}

TEST_F(TerrainTest, TwoTrianglesCloseEachCellAndSkipTheRowSeam)
{
    const std::vector<int>& indices = mesh().indices;
    const std::vector<int> firstCell(indices.begin(), indices.begin() + 6);
    // For a cell whose corner is vertex b, the triangles are (b + 76, b + 1, b) and (b + 76, b +
    // 77, b + 1); b = 0 gives 76, 1, 0 and 76, 77, 1.
    EXPECT_EQ(firstCell, (std::vector<int>{76, 1, 0, 76, 77, 1}));
    // b = 75 ends row 0, b = 76 is skipped, b = 77 starts row 1.
    const std::vector<int> lastOfRow(indices.begin() + 6 * 74, indices.begin() + 6 * 76);
    // These are cells 74 and 75 in index order: the first uses b = 74 and the second b = 76, so no
    // cell starts at vertex 75, the last column of row 0.
    EXPECT_EQ(lastOfRow, (std::vector<int>{150, 75, 74, 150, 151, 75, 152, 77, 76, 152, 153, 77}));
    const std::vector<int> lastCell(indices.end() - 6, indices.end());
    // The last cell has b = 11398, since 11398 + 77 = 11475 is the last vertex.
    EXPECT_EQ(lastCell, (std::vector<int>{11474, 11399, 11398, 11474, 11475, 11399}));

    // Every index must lie in range, and counting the uses shows that no vertex is left out of all
    // triangles.
    std::vector<int> uses(mesh().positions.size(), 0);
    for (int i : indices) {
        ASSERT_GE(i, 0);
        ASSERT_LT(i, static_cast<int>(uses.size()));
        ++uses[i];
    }
    EXPECT_EQ(std::count(uses.begin(), uses.end(), 0), 0) << "every vertex belongs to a triangle";
}

TEST_F(TerrainTest, NormalsAreUnitAndPointUp)
{
    for (const Vector4& n : mesh().normals) {
        // Normals are unit directions (w of 0) with positive y.
        ASSERT_GT(n.y(), 0.0f);
        ASSERT_NEAR(n.length(), 1.0f, 1e-5f);
        ASSERT_EQ(n.w(), 0.0f);
    }
    // A vertex of a flat patch would face straight up; on the noise they lean, but not far.
    const auto steepest = std::min_element(mesh().normals.begin(), mesh().normals.end(),
                                           [](const Vector4& a, const Vector4& b) { return a.y() < b.y(); });
    // A lowest normal y above 0.1 keeps every normal within about 84 degrees of straight up.
    EXPECT_GT(steepest->y(), 0.1f);
}

TEST_F(TerrainTest, TextureCoordinatesAreXAndHeight)
{
    for (std::size_t i = 0; i < mesh().positions.size(); ++i) {
        // Exact equality: u is the x position and v is the height, not a scaled grid coordinate.
        ASSERT_EQ(mesh().uvs[i].u, mesh().positions[i].x());
        ASSERT_EQ(mesh().uvs[i].v, mesh().positions[i].y());
    }
}

TEST_F(TerrainTest, PrintsIndexTriangleAndVertexCounts)
{
    OutputCapture out;
    printTerrainCounts(mesh());
    // 67500 indices / 3 = 22500 triangles. The spacing after each label is part of the expected
    // text.
    EXPECT_EQ(out.finish(),
              "Terrain2 Index Count:    67500\n"
              "Terrain2 Triangle Count: 22500\n"
              "Terrain2 Vertex Count:   11476\n");
}

TEST(TreePlacementTest, KeepsTheCandidatesInTheHeightWindow)
{
    const std::vector<Vector4> trees = treePositions();
    ASSERT_EQ(trees.size(), static_cast<std::size_t>(TREE_INSTANCE_COUNT));
    EXPECT_LE(trees.size(), 300u);

    struct Expected {
        float x;
        float y;
        float z;
    };
    // The candidates walk z in steps of about 1.2 along the line x = -7. Float drift shows in
    // -13.800003, and the first candidate matches the first terrain vertex.
    const Expected firstThree[] = {{-7.0f, 0.8137655f, -15.0f},
                                   {-7.0f, 0.5288458f, -13.800003f},
                                   {-7.0f, 0.46173668f, -12.600006f}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(trees[i].x(), firstThree[i].x) << "tree " << i;
        EXPECT_EQ(trees[i].y(), firstThree[i].y) << "tree " << i;
        EXPECT_EQ(trees[i].z(), firstThree[i].z) << "tree " << i;
    }
    for (const Vector4& t : trees) {
        EXPECT_GT(static_cast<double>(t.y()), 0.25);
        EXPECT_LT(static_cast<double>(t.y()), 1.6);
        EXPECT_EQ(t.w(), 0.0f);
        // A tree stands on the terrain: its height is the ground's at its candidate point.
        EXPECT_EQ(t.y(), groundHeight(t.x() + 87.0f, t.z() + 95.0f));
        EXPECT_GE(t.x(), -7.0f);
        EXPECT_LE(t.x(), 7.4f);
        EXPECT_GE(t.z(), -15.0f);
        EXPECT_LE(t.z(), 15.0f);
    }
}

TEST(TreePlacementTest, HeightWindowIsOpenAtBothEnds)
{
    struct Case {
        float height;
        bool kept;
    };
    // 0.25 and 1.6 themselves fall outside, while their inward float neighbours fall inside, so
    // both bounds are strict.
    const Case cases[] = {
        {0.25f, false},
        {std::nextafter(0.25f, 1.0f), true},
        {1.0f, true},
        {std::nextafter(1.6f, 0.0f), true},
        {1.6f, false}, // the float nearest 1.6 lies above the double nearest it
        {-0.5f, false},
        {2.0f, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isTreeHeight(c.height), c.kept) << c.height;
    }
}
