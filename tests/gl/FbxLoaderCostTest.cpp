// What the loader costs as files grow, and files that would expand past memory: the work stays
// linear in the file, a file past the corner budget is refused before it is expanded, and running
// out of memory anywhere in an import ends it with a line, never the program.
#include <cmath>
#include <numeric>

#include <gtest/gtest.h>

#include "model/src/fbxloader/FbxLoader.h"
#include "tests/gl/LoaderFixtures.h"
#include "tests/gl/LoaderMessages.h"
#include "tests/gl/ModelFileFolder.h"
#include "tests/support/AllocationMeter.h"

namespace {

// `count` nodes under the root, each with a one-triangle mesh of its own.
fbxwriter::SceneDescription oneTriangleMeshes(int count)
{
    fbxwriter::SceneDescription scene;
    for (int i = 0; i < count; ++i) {
        addMeshNode(scene, separateTriangles("T" + std::to_string(i), 1));
    }
    return scene;
}

// One mesh of `triangles` separate triangles, held by `nodes` nodes.
fbxwriter::SceneDescription sharedMesh(int triangles, int nodes)
{
    fbxwriter::SceneDescription scene;
    scene.meshes = {separateTriangles("Shared", triangles)};
    for (int i = 0; i < nodes; ++i) {
        fbxwriter::NodeDescription node;
        node.name = "N" + std::to_string(i);
        node.mesh = 0;
        scene.nodes.push_back(node);
    }
    return scene;
}

// One mesh of `polygons` convex polygons of `corners` corners each, on a circle.
fbxwriter::SceneDescription largePolygons(int polygons, int corners)
{
    fbxwriter::MeshDescription mesh;
    mesh.name = "Wide";
    for (int c = 0; c < corners; ++c) {
        const double angle = 6.283185307179586 * c / corners;
        mesh.controlPoints.push_back({std::cos(angle), std::sin(angle), 0.0});
    }
    std::vector<int> ring(static_cast<std::size_t>(corners));
    std::iota(ring.begin(), ring.end(), 0);
    mesh.polygons.assign(static_cast<std::size_t>(polygons), ring);
    fbxwriter::SceneDescription scene;
    addMeshNode(scene, mesh);
    return scene;
}

fbxwriter::WriteOptions compressed()
{
    fbxwriter::WriteOptions o;
    o.version = 7500;
    o.compressArrays = true;
    return o;
}

} // namespace

// 1,000 and 8,000 one-triangle meshes: the index list is built once at the end, where building
// it again after every mesh allocated bytes in the square of the meshes (160,000 took 23.5 s).
TEST(FbxLoaderCostTest, ManyMeshesAllocateInProportionToTheirCorners)
{
    const auto allocated = [](int meshes) {
        ModelFileFolder folder;
        folder.writeModel("many/many.fbx", oneTriangleMeshes(meshes));
        const AllocationMeter meter;
        const LoadedModel loaded = folder.load("many/many.fbx");
        EXPECT_EQ(loaded.model->meshData().indices().size(), 3u * static_cast<std::size_t>(meshes));
        EXPECT_EQ(loaded.model->meshData().indices().back(), 3 * meshes - 1);
        return static_cast<double>(meter.allocatedBytes());
    };
    const double small = allocated(1000);
    const double large = allocated(8000);
    EXPECT_LT(large / small, 3.0 * 8.0);
}

// Files of a few hundred KB whose meshes would expand to gigabytes: refused with a line that
// names their corners before any is triangulated or expanded. One geometry of 100,000 triangles
// held by 400 nodes aborted the program under a 3 GB limit.
TEST(FbxLoaderCostTest, MeshesPastTheCornerBudgetAreRefusedBeforeTheyExpand)
{
    const struct {
        const char* name;
        fbxwriter::SceneDescription scene;
        std::size_t corners;
    } cases[] = {
        {"one mesh held by many nodes", sharedMesh(10000, 280), 3u * 10000 * 280},
        {"polygons of many corners", largePolygons(3, 1000000), 3u * 3 * 999998},
    };
    for (const auto& c : cases) {
        ModelFileFolder folder;
        folder.writeModel("wide/wide.fbx", c.scene, compressed());
        const AllocationMeter meter;
        const LoadedModel loaded = folder.load("wide/wide.fbx");
        EXPECT_GT(c.corners, FbxLoader::MAX_CORNERS) << c.name;
        EXPECT_EQ(loaded.output, tooManyCorners(c.corners) + NO_VERTICES) << c.name;
        EXPECT_TRUE(loaded.model->meshData().positions().empty()) << c.name;
        EXPECT_EQ(elementBufferBytes(*loaded.model), 0) << c.name;
        // The reader's arrays only: expanded, the corners would take 76 bytes each.
        EXPECT_LT(meter.peakBytes(), c.corners * 76 / 4) << c.name;
    }
}

// A square of side x side quads as 2 x side x side triangles over shared control points: the
// loader's lists take several times the reader's, so that refusals reach the walk too.
fbxwriter::MeshDescription grid(int side)
{
    fbxwriter::MeshDescription mesh;
    mesh.name = "Grid";
    for (int y = 0; y <= side; ++y) {
        for (int x = 0; x <= side; ++x) {
            mesh.controlPoints.push_back({double(x), double(y), 0.0});
        }
    }
    const auto at = [side](int x, int y) { return y * (side + 1) + x; };
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            mesh.polygons.push_back({at(x, y), at(x + 1, y), at(x + 1, y + 1)});
            mesh.polygons.push_back({at(x, y), at(x + 1, y + 1), at(x, y + 1)});
        }
    }
    mesh.materialIndices.assign(mesh.polygons.size(), 0);
    return mesh;
}

// Blocks above a size refused, from 512 KiB (above the 400 KB a shader source takes) to 64 MiB
// (above every block of this file): each import loads whole or gives nothing with its lines,
// and the program goes on.
TEST(FbxLoaderCostTest, RunningOutOfMemoryAnywhereEndsTheImportWithALine)
{
    const std::size_t triangles = 2 * 100 * 100;
    fbxwriter::SceneDescription scene;
    addMeshNode(scene, grid(100), -1, {materialWith({fileTexture("a.png")})});
    ModelFileFolder folder;
    folder.writeMesh("grid/grid.fbx", scene);
    folder.writeMesh("grid/collider.fbx", scene);
    bool meshesCut = false;
    bool colliderCut = false;
    for (uint64_t largest = 512 << 10; largest <= (uint64_t{64} << 20); largest *= 2) {
        LoadedModel loaded{};
        int refusals = 0;
        {
            const LargeBlockRefusal refusal(largest);
            loaded = folder.load("grid/grid.fbx");
            refusals = refusal.refusals();
        }
        const MeshData& data = loaded.model->meshData();
        const std::size_t corners = data.positions().size();
        ASSERT_TRUE(corners == 0 || corners == 3 * triangles) << largest;
        EXPECT_EQ(data.normals().size(), corners) << largest;
        EXPECT_EQ(data.uvs().size(), corners) << largest;
        EXPECT_EQ(data.debugLines().size(), 2 * corners) << largest;
        EXPECT_EQ(data.indices().size(), corners) << largest;
        EXPECT_EQ(loaded.model->textures().size(), corners == 0 ? 0u : 1u) << largest;
        EXPECT_EQ(elementBufferBytes(*loaded.model), static_cast<int>(corners * sizeof(int))) << largest;
        const std::size_t collider = loaded.model->collider().triangles().size();
        EXPECT_TRUE(collider == 0 || collider == triangles) << largest;
        EXPECT_EQ(refusals == 0, corners != 0 && collider != 0) << largest;
        EXPECT_EQ(loaded.output.empty(), refusals == 0) << largest << "\n" << loaded.output;
        meshesCut = meshesCut || loaded.output.find(walkOutOfMemory("../assets/meshes/grid/grid.fbx")) == 0;
        colliderCut = colliderCut || loaded.output.find(walkOutOfMemory("../assets/meshes/grid/collider.fbx")) !=
                                         std::string::npos;
    }
    // Some refusals landed in the loader's walks, past the reader.
    EXPECT_TRUE(meshesCut);
    EXPECT_TRUE(colliderCut);
}
