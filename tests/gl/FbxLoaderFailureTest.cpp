// Model files that do not load: the loader's exact lines, and the empty model that results.
#include <gtest/gtest.h>

#include "tests/gl/LoaderFixtures.h"
#include "tests/gl/LoaderMessages.h"
#include "tests/gl/ModelFileFolder.h"

namespace {

// Two triangles with one textured material.
std::string quadFile()
{
    fbxwriter::MeshDescription quad = quadMesh("Quad");
    quad.materialIndices = {0, 0};
    fbxwriter::SceneDescription scene;
    addMeshNode(scene, quad, -1, {materialWith({fileTexture("a.png")})});
    return fbxwriter::writeScene(scene, {});
}

class FbxLoaderFailureTest : public ::testing::Test {
protected:
    ModelFileFolder folder;
};

} // namespace

TEST_F(FbxLoaderFailureTest, AMissingModelAndColliderEachReportInitialisationAndImport)
{
    const LoadedModel loaded = folder.load("lost/lost.fbx");
    const std::string missing = "Cannot open the file: No such file or directory";
    EXPECT_EQ(loaded.output, initializeFailed() + importFailed("../assets/meshes/lost/lost.fbx", missing) + NO_VERTICES +
                                 initializeFailed() + importFailed("../assets/meshes/lost/collider.fbx", missing));
    EXPECT_TRUE(loaded.model->meshData().positions().empty());
    EXPECT_TRUE(loaded.model->meshData().indices().empty());
    EXPECT_TRUE(loaded.model->textures().empty());
    EXPECT_TRUE(loaded.model->collider().triangles().empty());
    EXPECT_EQ(elementBufferBytes(*loaded.model), 0);
}

TEST_F(FbxLoaderFailureTest, ADamagedModelFileReportsTheImportWithTheReadersStatus)
{
    const std::string quad = quadFile();
    const struct {
        const char* name;
        std::string bytes;
        std::string status;
    } cases[] = {
        {"cut after the header", quad.substr(0, 27),
         "Truncated file: the record list ends without its end marker at byte 27"},
        {"unterminated text", "FBXHeaderExtension:  {\n\tCreator: \"Sablewick\n}\n",
         "Damaged file: unterminated string on line 2"},
        {"not FBX", "P6\n1 1\n255\n\x01\x02\x03", "Damaged file: expected a record name, found 'P6' on line 1"},
        {"no version", "FBXHeaderExtension:  {\n}\n", "Not an FBX 7 file: the header has no FBX version"},
    };
    for (const auto& c : cases) {
        ModelFileFolder run;
        run.writeMesh("broken/broken.fbx", c.bytes);
        run.writeMesh("broken/collider.fbx", quad);
        const LoadedModel loaded = run.load("broken/broken.fbx");
        EXPECT_EQ(loaded.output, importFailed("../assets/meshes/broken/broken.fbx", c.status) + NO_VERTICES) << c.name;
        EXPECT_TRUE(loaded.model->meshData().positions().empty()) << c.name;
        EXPECT_TRUE(loaded.model->textures().empty()) << c.name;
        EXPECT_EQ(elementBufferBytes(*loaded.model), 0) << c.name;
        // The collider beside it still loads.
        EXPECT_EQ(loaded.model->collider().triangles().size(), 2u) << c.name;
    }
}

TEST_F(FbxLoaderFailureTest, ALoadedModelPrintsNothingAndUploadsOneIndexPerCorner)
{
    folder.writeMesh("good/good.fbx", quadFile());
    folder.writeMesh("good/collider.fbx", quadFile());
    const LoadedModel loaded = folder.load("good/good.fbx");
    EXPECT_EQ(loaded.output, "");
    EXPECT_EQ(elementBufferBytes(*loaded.model), 6 * static_cast<int>(sizeof(int)));
    EXPECT_EQ(entries(*loaded.model), (std::vector<Entry>{{texturePath("a.png"), 6}}));
}
