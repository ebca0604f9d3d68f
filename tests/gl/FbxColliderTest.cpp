// Collider files: where a model looks for its collider, the triangles of a static model's
// collider, and the bounding volumes the collider walk builds for an animated model.
#include <gtest/gtest.h>

#include "app/AssetPaths.h"
#include "model/src/fbxloader/FbxLoader.h"
#include "platform/fbx/Scene.h"
#include "tests/gl/LoaderFixtures.h"
#include "tests/gl/LoaderMessages.h"
#include "tests/gl/ModelFileFolder.h"

namespace {

using fbxwriter::MeshDescription;
using fbxwriter::SceneDescription;

// One triangle whose first corner lies at (x, 0, 0).
SceneDescription markedTriangle(double x)
{
    SceneDescription scene;
    // The x of the first corner marks which file a collider was read from: 1 for the model, 7 for
    // the expected collider, 9 for a decoy.
    addMeshNode(scene, meshOf("Marked", {{x, 0, 0}, {x, 1, 0}, {x, 0, 1}}, {{0, 1, 2}}));
    return scene;
}

// Flattens triangles into their a, b, c corners in order, three per triangle, so a whole collider
// can be compared with one list of points.
std::vector<Float4> corners(const std::vector<ColliderTriangle>& triangles)
{
    std::vector<Float4> out;
    for (const ColliderTriangle& t : triangles) {
        out.insert(out.end(), {float4(t.a), float4(t.b), float4(t.c)});
    }
    return out;
}

class FbxColliderTest : public ::testing::Test {
protected:
    ModelFileFolder folder;
};

} // namespace

TEST_F(FbxColliderTest, TheColliderIsReadFromTheFolderBeforeTheNamesFirstSlash)
{
    const struct {
        const char* name;
        const char* colliderFile;
    } cases[] = {
        {"tree/tree.fbx", "tree/collider.fbx"},
        {"a/b/c.fbx", "a/collider.fbx"},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh folder, because both cases write a/b/collider.fbx and the second
        // case's model would otherwise find earlier files.
        ModelFileFolder run;
        run.writeMesh(c.name, markedTriangle(1));
        run.writeMesh(c.colliderFile, markedTriangle(7));
        // A collider beside the model file that must not be read.
        run.writeMesh("a/b/collider.fbx", markedTriangle(9));
        const LoadedModel loaded = run.load(c.name);
        EXPECT_EQ(loaded.output, "") << c.name;
        ASSERT_EQ(loaded.model->collider().triangles().size(), 1u) << c.name;
        // A value of 7 means the collider came from the folder before the first slash, not from
        // the model file (1) or from the file beside it (9).
        EXPECT_EQ(loaded.model->collider().triangles()[0].a.x(), 7.0f) << c.name;
    }
}

TEST_F(FbxColliderTest, ANameWithoutSlashTakesTheColliderFromAFolderOfThatName)
{
    // The model file cannot exist beside that folder, so only the collider loads.
    folder.writeMesh("rock.fbx/collider.fbx", markedTriangle(7));
    const LoadedModel loaded = folder.load("rock.fbx");
    const std::string directory = "Cannot read the file: Is a directory";
    // Initialisation fails, the import then fails because the path is a directory, and no vertices
    // are reported, yet the collider still loads.
    EXPECT_EQ(loaded.output, initializeFailed() + importFailed("../assets/meshes/rock.fbx", directory) + NO_VERTICES);
    EXPECT_TRUE(loaded.model->meshData().positions().empty());
    ASSERT_EQ(loaded.model->collider().triangles().size(), 1u);
    EXPECT_EQ(loaded.model->collider().triangles()[0].a.x(), 7.0f);
}

TEST_F(FbxColliderTest, StaticModelsGetTheTrianglesOfEveryPolygonInWorldSpace)
{
    // A quad and a triangle: the quad's fan (0, 1, 2) and (0, 2, 3), then (1, 4, 5).
    MeshDescription first = meshOf("First", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}},
                                   {{0, 1, 2, 3}, {1, 4, 5}});
    SceneDescription collider;
    const int node = addMeshNode(collider, first);
    collider.nodes[static_cast<std::size_t>(node)].transform.translation = {1, 2, 3};
    // World space is scale then translate, so control point (1, 1, 0) becomes (2, 2, 0) + (1, 2,
    // 3) = (3, 4, 3).
    collider.nodes[static_cast<std::size_t>(node)].transform.scaling = {2, 2, 2};
    addMeshNode(collider, meshOf("Second", {{0, 0, 5}, {0, 1, 5}, {1, 0, 5}}, {{0, 1, 2}}));
    folder.writeMesh("box/box.fbx", markedTriangle(0));
    folder.writeMesh("box/collider.fbx", collider);
    const LoadedModel loaded = folder.load("box/box.fbx");
    EXPECT_EQ(loaded.output, "");
    // Corners follow the polygon order: the quad's fan (0, 1, 2) and (0, 2, 3), then (1, 4, 5),
    // then the second mesh unchanged, each with w set to 1.
    EXPECT_EQ(corners(loaded.model->collider().triangles()),
              (std::vector<Float4>{{1, 2, 3, 1}, {3, 2, 3, 1}, {3, 4, 3, 1}, {1, 2, 3, 1}, {3, 4, 3, 1}, {1, 4, 3, 1},
                                   {3, 2, 3, 1}, {5, 2, 3, 1}, {5, 4, 3, 1}, {0, 0, 5, 1}, {0, 1, 5, 1}, {1, 0, 5, 1}}));
    EXPECT_TRUE(loaded.model->collider().volumes().empty());
}

TEST_F(FbxColliderTest, AnAnimatedModelsColliderWalkBuildsOneVolumePerMeshSizedByItsXExtent)
{
    SceneDescription scene = markedTriangle(0);
    folder.writeMesh("animated/animated.fbx", scene);
    const LoadedModel loaded = folder.load("animated/animated.fbx", MODEL_KIND_ANIMATED);
    // Only the animated kind takes the collider walk below; a static model would get triangles
    // instead.
    ASSERT_EQ(loaded.model->colliderMode(), 1);

    // x from 1 to 5, smallest y -1 and z 2, untransformed; control point 4 is used by no corner.
    SceneDescription collider;
    const int node = addMeshNode(
        collider, meshOf("Volume", {{1, 0, 2}, {5, -1, 3}, {3, 4, 9}, {2, 0, 2}, {50, -50, -50}}, {{0, 1, 2}, {3, 1, 0}}));
    // This translation must not show in the volume, which is built from untransformed corners.
    collider.nodes[static_cast<std::size_t>(node)].transform.translation = {100, 0, 0};
    addMeshNode(collider, meshOf("Flat", {{0, 0, 0}, {0, 3, 0}, {0, 0, 3}}, {{0, 1, 2}}));
    folder.writeMesh("animated/volumes.fbx", collider);
    FbxLoader loader(MESHES_PATH + "animated/volumes.fbx");
    // The collider walk runs on the collider file directly, adding volumes to the model loaded
    // above.
    loader.loadColliders(loaded.model, loader.scene()->rootNode());

    const std::vector<BoundingVolume>& volumes = loaded.model->collider().volumes();
    ASSERT_EQ(volumes.size(), 2u);
    // The half size is half the x extent of the used corners: (5 - 1) / 2 = 2. The centre is each
    // axis's minimum plus that half size: (1 + 2, -1 + 2, 2 + 2) = (3, 1, 4). Unused point 4 does
    // not pull the minima to -50.
    EXPECT_EQ(volumes[0].halfSize, 2.0f);
    EXPECT_EQ(float4(volumes[0].centre), (Float4{3, 1, 4, 1}));
    EXPECT_EQ(float4(volumes[0].position), (Float4{0, 0, 0, 1}));
    // Flat has no x extent, so its half size is 0 and its centre is its minimum corner.
    EXPECT_EQ(volumes[1].halfSize, 0.0f);
    EXPECT_EQ(float4(volumes[1].centre), (Float4{0, 0, 0, 1}));
    EXPECT_TRUE(loaded.model->collider().triangles().empty());
}
