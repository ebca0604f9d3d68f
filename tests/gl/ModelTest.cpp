/*
 * Tests Model instances built from an in-memory triangle rather than a file. They cover the global
 * texture manager, instance offsets, view and projection matrices sent through a ViewBroadcaster,
 * layered texture entries, tick updating the translation and colliders, reads of the model matrix
 * during concurrent ticks, and modelFolder. Each fixture owns a ProgramFolder and the broadcaster
 * its models listen to.
 */
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "app/ViewBroadcaster.h"
#include "model/src/texture/TextureManager.h"
#include "renderer/drawables/Model.h"
#include "tests/gl/ProgramFolder.h"

namespace {

MeshData triangle()
{
    MeshData mesh;
    // Each uv equals the x and y of its position.
    for (const Vector4& p : {Vector4(0, 0, 0, 1), Vector4(1, 0, 0, 1), Vector4(0, 1, 0, 1)}) {
        mesh.addPosition(p);
        mesh.addNormal(Vector4(0, 0, 1, 0));
        mesh.addUV(Vector2(p.x(), p.y()));
    }
    mesh.setIndices({0, 1, 2});
    return mesh;
}

// Models stay registered in the process-wide lists, so they are never destroyed.
Model* newModel(ViewBroadcaster* broadcaster)
{
    MeshData mesh = triangle();
    return new Model(broadcaster, mesh, nullptr);
}

bool sameMatrix(const Matrix& a, const Matrix& b)
{
    for (int i = 0; i < 16; ++i) {
        // Exact comparison with no tolerance: the model is expected to hold the very matrix it was
        // given.
        if (a.data()[i] != b.data()[i]) {
            return false;
        }
    }
    return true;
}

class ModelTest : public ::testing::Test {
protected:
    ProgramFolder folder;
    ViewBroadcaster broadcasterObject;
    ViewBroadcaster* broadcaster = &broadcasterObject;
};

} // namespace

TEST_F(ModelTest, TextureManagerExistsBeforeMainForTheModelCode)
{
    EXPECT_NE(MODEL_TEXTURE_MANAGER, nullptr);
    EXPECT_EQ(MODEL_TEXTURE_MANAGER, TextureManager::instance());
}

TEST_F(ModelTest, InstanceOffsetsKeepXyzAndAtMostThreeHundred)
{
    Model* model = newModel(broadcaster);
    EXPECT_FALSE(model->isInstanced());
    std::vector<Vector4> offsets;
    // Offset i is (i, 2i, 3i, 0), giving 110 instances.
    for (int i = 0; i < 110; ++i) {
        offsets.emplace_back(static_cast<float>(i), 2.0f * i, 3.0f * i, 0.0f);
    }
    model->setInstanceOffsets(offsets);
    EXPECT_TRUE(model->isInstanced());
    EXPECT_EQ(model->instanceCount(), 110);
    // Offsets are stored as three floats per instance with w dropped, so instance 109's z sits at
    // 109 * 3 + 2 and equals 3 * 109 = 327.
    EXPECT_EQ(model->instanceOffsets()[109 * 3 + 2], 327.0f);
    // Slots past the instance count read as zero.
    for (int slot = 110; slot < MAX_INSTANCE_OFFSETS; ++slot) {
        ASSERT_EQ(model->instanceOffsets()[slot * 3], 0.0f);
    }

    // Growing the list to 350 fills entries 110 to 349 with (9, 9, 9); the count is capped at
    // MAX_INSTANCE_OFFSETS, and the last kept slot, 299, holds a 9.
    offsets.resize(350, Vector4(9, 9, 9, 0));
    model->setInstanceOffsets(offsets);
    EXPECT_EQ(model->instanceCount(), MAX_INSTANCE_OFFSETS);
    EXPECT_EQ(model->instanceOffsets()[299 * 3], 9.0f);
}

TEST_F(ModelTest, ViewSetsViewAndNormalProjectionOnlyProjection)
{
    Model* model = newModel(broadcaster);
    const Matrix view = Matrix::translation(1, 2, 3).multiply(Matrix::rotationY(30));
    broadcaster->broadcastView(view);
    EXPECT_TRUE(sameMatrix(model->transform().view(), view));
    // The normal matrix is the inverse transpose of the view matrix.
    EXPECT_TRUE(sameMatrix(model->transform().normal(), view.inverse().transpose()));
    // Broadcasting a view leaves the projection at a default Matrix until a projection is
    // broadcast.
    EXPECT_TRUE(sameMatrix(model->transform().projection(), Matrix()));

    const Matrix projection = Matrix::perspective(45, 1.5f, 0.1f, 100);
    broadcaster->broadcastProjection(projection);
    EXPECT_TRUE(sameMatrix(model->transform().projection(), projection));
    EXPECT_TRUE(sameMatrix(model->transform().view(), view));
}

TEST_F(ModelTest, LayeredEntryIsOneEntryNamedAfterItsSet)
{
    Model* model = newModel(broadcaster);
    model->addLayeredTextures({folder.asset("a.png"), folder.asset("b.png")}, 42);
    ASSERT_EQ(model->textures().size(), 1u);
    EXPECT_EQ(model->textures()[0].name, "Layered../a.png../b.png");
    EXPECT_EQ(model->textures()[0].vertexCount, 42);
    EXPECT_NE(model->layeredTextures("Layered../a.png../b.png"), nullptr);
}

TEST_F(ModelTest, TickKeepsRotationAndScaleAndSetsTranslationToThePosition)
{
    Model* model = newModel(broadcaster);
    // Translation (4, 5, 6) with scale 0.01. After the tick, the scale element stays 0.01 and the
    // translation column becomes the position (1, 2, 3).
    model->setModelMatrix(Matrix::translation(4, 5, 6).multiply(Matrix::uniformScale(0.01f)));
    model->stateVector().setPosition(Vector4(1, 2, 3, 1));
    model->tick(5);
    const Matrix m = model->modelMatrix();
    EXPECT_EQ(m.at(0, 0), 0.01f);
    EXPECT_EQ(m.at(0, 3), 1.0f);
    EXPECT_EQ(m.at(1, 3), 2.0f);
    EXPECT_EQ(m.at(2, 3), 3.0f);
}

TEST_F(ModelTest, ColliderVolumesFollowThePosition)
{
    Model* model = newModel(broadcaster);
    model->addBoundingVolume(BoundingVolume(2.0f, Vector4(1, 1, 1, 1)));
    model->addColliderTriangle({Vector4(0, 0, 0, 1), Vector4(1, 0, 0, 1), Vector4(0, 1, 0, 1)});
    model->stateVector().setPosition(Vector4(7, 8, 9, 1));
    model->tick(5);
    ASSERT_EQ(model->collider().volumes().size(), 1u);
    // The volume's y follows the position's 8.
    EXPECT_EQ(model->collider().volumes()[0].position.y(), 8.0f);
    EXPECT_EQ(model->collider().triangles()[0].b.x(), 1.0f);
}

// The draws read the model matrix while the tick thread rewrites its translation.
TEST_F(ModelTest, DrawsSeeAWholeTranslationWhileTheTickRuns)
{
    Model* model = newModel(broadcaster);
    std::atomic<bool> done{false};
    // The tick thread always sets x = y = z, so a read whose three translation components differ
    // has seen a half-written matrix.
    std::thread tick([&] {
        for (int i = 0; i < 20000; ++i) {
            const float v = static_cast<float>(i);
            model->stateVector().setPosition(Vector4(v, v, v, 1));
            model->tick(5);
        }
        done = true;
    });
    bool torn = false;
    while (!done) {
        const Matrix m = model->modelMatrix();
        // Once set, torn stays true for the rest of the loop.
        torn = torn || m.at(0, 3) != m.at(1, 3) || m.at(1, 3) != m.at(2, 3);
    }
    tick.join();
    EXPECT_FALSE(torn);
}

TEST(ModelFolderTest, FolderIsThePartBeforeTheFirstSlash)
{
    EXPECT_EQ(Model::modelFolder("tree/tree.fbx"), "tree");
    // With no slash, the whole name is the folder.
    EXPECT_EQ(Model::modelFolder("rock.fbx"), "rock.fbx");
    EXPECT_EQ(Model::modelFolder("a/b/c.fbx"), "a");
}
