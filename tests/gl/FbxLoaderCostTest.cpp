// What the loader costs as files grow: the work stays linear in the file.
#include <gtest/gtest.h>

#include "tests/gl/LoaderFixtures.h"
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
