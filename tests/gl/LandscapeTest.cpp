// The landscape's two models as the scene builds them: the noise terrain and the instanced trees.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/ViewBroadcaster.h"
#include "model/src/texture/Texture.h"
#include "renderer/drawables/Model.h"
#include "scene/Landscape.h"
#include "scene/TreePlacement.h"
#include "tests/gl/ProgramFolder.h"
#include "tests/support/OutputCapture.h"

namespace {

// These stages only pass the position through and draw white. The tests check model data, not
// images.
const char* const VERTEX = "#version 430 core\nlayout(location = 0) in vec3 position;\n"
                           "void main() { gl_Position = vec4(position, 1.0); }\n";
const char* const FRAGMENT = "#version 430 core\nout vec4 colour;\nvoid main() { colour = vec4(1.0); }\n";

// Writes both programs the landscape models load as minimal stages and copies the staged meshes
// into the folder. It then points the global VIEW_BROADCASTER at this fixture's broadcaster, which
// is constructed before the constructor body runs.
class LandscapeTest : public ::testing::Test {
protected:
    LandscapeTest()
    {
        for (const char* program : {"staticShader", "staticTerrainShader"}) {
            folder.writeStage(program, "vert", VERTEX);
            folder.writeStage(program, "frag", FRAGMENT);
        }
        // The copy is recursive, so the whole meshes tree, subfolders included, is copied under
        // assets/meshes/ in the folder.
        std::filesystem::copy(SABLEWICK_STAGE_DIR "/assets/meshes", folder.file("assets/meshes/"),
            std::filesystem::copy_options::recursive);
        VIEW_BROADCASTER = &broadcaster;
    }

    ProgramFolder folder;
    ViewBroadcaster broadcaster;
};

} // namespace

TEST_F(LandscapeTest, TerrainPrintsItsCountsAndCoversItsIndicesWithTheRockTexture)
{
    OutputCapture capture;
    Model* terrain = makeTerrain();
    // The index count is three per triangle: 22500 * 3 = 67500.
    EXPECT_EQ(capture.finish(), "Terrain2 Index Count:    67500\n"
                                "Terrain2 Triangle Count: 22500\n"
                                "Terrain2 Vertex Count:   11476\n");
    ASSERT_EQ(terrain->textures().size(), 1u);
    EXPECT_EQ(terrain->textures()[0].name, "../assets/textures/landscape/Rock_6_d.png");
    // The rock texture's vertex count equals the index count, so that one texture covers every
    // index.
    EXPECT_EQ(terrain->textures()[0].vertexCount, 67500);
    EXPECT_EQ(terrain->meshData().positions().size(), 11476u);
    EXPECT_FALSE(terrain->isInstanced());
}

TEST_F(LandscapeTest, TreesStandScaledAndInstancedAtTheKeptPositions)
{
    OutputCapture capture;
    Model* trees = makeTrees();
    EXPECT_EQ(capture.finish(), "");
    const Matrix m = trees->modelMatrix();
    // The model matrix is a uniform scale of 0.01 with no translation in its last column.
    EXPECT_EQ(m.at(0, 0), 0.01f);
    EXPECT_EQ(m.at(1, 1), 0.01f);
    EXPECT_EQ(m.at(2, 2), 0.01f);
    EXPECT_EQ(m.at(0, 3), 0.0f);
    EXPECT_TRUE(trees->isInstanced());
    EXPECT_EQ(trees->instanceCount(), TREE_INSTANCE_COUNT);
    EXPECT_EQ(trees->instanceOffsets()[0], -7.0f);
    EXPECT_EQ(trees->instanceOffsets()[2], -15.0f);

    ASSERT_EQ(trees->textures().size(), 2u);
    EXPECT_EQ(trees->textures()[0].name, "../assets/textures/tree/bark.png");
    EXPECT_EQ(trees->textures()[1].name, "../assets/textures/tree/leaves.png");
    const int corners = static_cast<int>(trees->meshData().positions().size());
    // There is one index per corner, running 0 to corners - 1, and the texture lists together
    // cover every corner.
    EXPECT_EQ(trees->textureListVertexCount(), corners);
    EXPECT_EQ(trees->meshData().indices().size(), static_cast<std::size_t>(corners));
    EXPECT_EQ(trees->meshData().indices().back(), corners - 1);
    EXPECT_FALSE(trees->collider().triangles().empty());
}

TEST_F(LandscapeTest, LandscapeAddsTerrainThenTreesAndLoadsTheGroundTextures)
{
    OutputCapture capture;
    std::vector<Model*> models;
    addLandscape(models);
    // The printed counts are covered by the terrain test, so this output is discarded.
    capture.finish();
    ASSERT_EQ(models.size(), 2u);
    EXPECT_FALSE(models[0]->isInstanced());
    EXPECT_TRUE(models[1]->isInstanced());
    for (const char* ground : {"grass", "snow", "dirt", "rocks"}) {
        // The ground textures are looked up by path on the terrain, which is the first model
        // added.
        EXPECT_NE(models[0]->texture(std::string("../assets/textures/landscape/") + ground + ".jpg"), nullptr) << ground;
    }
}
