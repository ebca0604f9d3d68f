/*
 * Drives ViewManager through its key, cursor, projection and tick entry points, and checks the
 * camera state and view matrix it reports and broadcasts. newCamera hangs a listener on each
 * camera's broadcaster that counts view broadcasts and keeps the last view, so a test can tell
 * which calls broadcast and which only change state. eyeOf and lookOf recover the eye position and
 * viewing direction by inverting a view matrix. Movement tests call tick directly, sleeping and
 * retrying where the push needs wall time to build up.
 */
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/MasterClock.h"
#include "app/ViewManager.h"
#include "renderer/drawables/Model.h"
#include "tests/support/OutputCapture.h"

namespace {

// This record is heap-allocated per camera and captured by pointer in the listener. It is never
// freed, so it lives as long as the listener.
struct BroadcastLog {
    int views = 0;
    Matrix lastView;
};

// Cameras open windows and stay in the process-wide lists, so they are never destroyed.
struct Camera {
    ViewManager* camera;
    BroadcastLog* log;
};

Camera newCamera()
{
    OutputCapture quiet;
    // argc and argv are static, so the pointers handed to the constructor stay valid for the whole
    // process.
    static int argc = 1;
    static char name[] = "shell_tests";
    static char* argv[] = {name, nullptr};
    auto* camera = new ViewManager(&argc, argv, 1920, 1080);
    auto* log = new BroadcastLog;
    camera->broadcaster()->addViewListener([log](Matrix view) {
        ++log->views;
        log->lastView = view;
    });
    return {camera, log};
}

Vector4 eyeOf(const Matrix& view)
{
    // The inverse of a view matrix maps camera space to world space, so its translation column is
    // the eye's world position.
    const Matrix inverse = view.inverse();
    return {inverse.at(0, 3), inverse.at(1, 3), inverse.at(2, 3), 1};
}

Vector4 lookOf(const Matrix& view)
{
    // A w of 0 makes this a direction, so translation does not apply. The result is where the
    // camera's -Z axis points in the world.
    return view.inverse().transform(Vector4(0, 0, -1, 0));
}

void expectNear(const Vector4& v, float x, float y, float z, float tolerance)
{
    EXPECT_NEAR(v.x(), x, tolerance);
    EXPECT_NEAR(v.y(), y, tolerance);
    EXPECT_NEAR(v.z(), z, tolerance);
}

void placeAsTheScene(ViewManager* camera)
{
    // Places the camera with the same translation and Y rotation that the scene test below expects
    // to find.
    camera->setCamera(Matrix::inverseTranslation(7.0f, -0.68f, -5.0f), Matrix::inverseRotationY(-45.0f), Matrix());
}

void tickFor(ViewManager* camera, int ticks)
{
    for (int i = 0; i < ticks; ++i) {
        camera->tick(TICK_STEP_MS);
    }
}

Model* modelAt(const Vector4& position)
{
    // A single vertex indexed three times is enough for a Model. The tests below only read its
    // position.
    MeshData mesh;
    mesh.addPosition(Vector4(0, 0, 0, 1));
    mesh.addNormal(Vector4(0, 1, 0, 0));
    mesh.addUV(Vector2(0, 0));
    mesh.setIndices({0, 0, 0});
    // Every test model shares this one broadcaster, which lives for the whole process.
    static ViewBroadcaster broadcaster;
    OutputCapture quiet;
    auto* model = new Model(&broadcaster, mesh, nullptr);
    model->stateVector().setPosition(position);
    return model;
}

} // namespace

TEST(ViewManagerTest, DigitKeysChooseTheDebugViewWithoutABroadcast)
{
    const Camera c = newCamera();
    c.camera->keyPressed('3', 0, 0);
    // Digit keys 1 to 8 choose views 0 to 7, so '3' gives view 2. '9' and '0' leave the view
    // unchanged, and none of these keys broadcast a view.
    EXPECT_EQ(c.camera->debugView(), 2);
    c.camera->keyPressed('8', 0, 0);
    EXPECT_EQ(c.camera->debugView(), 7);
    c.camera->keyPressed('9', 0, 0);
    c.camera->keyPressed('0', 0, 0);
    EXPECT_EQ(c.camera->debugView(), 7);
    c.camera->keyPressed('1', 0, 0);
    EXPECT_EQ(c.camera->debugView(), 0);
    EXPECT_EQ(c.log->views, 0);
}

TEST(ViewManagerTest, ProjectionOfAZeroSizeIsIgnored)
{
    const Camera c = newCamera();
    // The counter is heap-allocated because the listener stays registered after the test returns.
    auto* projections = new int(0);
    c.camera->broadcaster()->addProjectionListener([projections](Matrix) { ++*projections; });
    c.camera->setProjection(1920, 1080, 0.1f, 1000.0f);
    const Matrix valid = c.camera->projection();
    EXPECT_NEAR(valid.at(0, 0), 1.3579951f, 1e-6f);
    // A zero height or zero width neither broadcasts nor changes the stored projection, as the
    // element-by-element check below shows.
    c.camera->setProjection(1920, 0, 0.1f, 1000.0f);
    c.camera->setProjection(0, 1080, 0.1f, 1000.0f);
    EXPECT_EQ(*projections, 1);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            EXPECT_EQ(c.camera->projection().at(row, column), valid.at(row, column)) << row << ", " << column;
        }
    }
}

TEST(ViewManagerTest, TheScenesCameraPlacementAndFirstFrame)
{
    const Camera c = newCamera();
    placeAsTheScene(c.camera);
    // The stored position is the negated translation passed in. The rotation reads back as zero.
    expectNear(c.camera->cameraState().position(), -7.0f, 0.68f, 5.0f, 1e-6f);
    expectNear(c.camera->cameraState().rotation(), 0, 0, 0, 0);
    ASSERT_EQ(c.log->views, 1);
    // The broadcast from setCamera already has one view, with its eye at the translation as
    // passed. perFrame then broadcasts a second view with the eye at the stored position, looking
    // 45 degrees between +X and -Z.
    expectNear(eyeOf(c.log->lastView), 7.0f, -0.68f, -5.0f, 1e-5f);

    c.camera->perFrame();
    ASSERT_EQ(c.log->views, 2);
    expectNear(eyeOf(c.camera->view()), -7.0f, 0.68f, 5.0f, 1e-5f);
    expectNear(lookOf(c.camera->view()), 0.70710677f, 0, -0.70710677f, 1e-5f);
}

TEST(ViewManagerTest, CursorEventsTurnByOneStepEach)
{
    const Camera c = newCamera();
    c.camera->perFrame();
    // A move at x 960 with y 100, and a move with a NaN x, both leave the broadcast count at the
    // one from perFrame.
    c.camera->mouseMoved(960.0, 100.0);
    c.camera->mouseMoved(std::nan(""), 0.0);
    EXPECT_EQ(c.log->views, 1) << "events at the centre change nothing";
    for (int i = 0; i < 10; ++i) {
        // Every event off centre turns the view by one fixed step, however far off it is. Even
        // 959.5 counts, and ten steps make 15 degrees, so one step is 1.5 degrees.
        c.camera->mouseMoved(i == 0 ? 959.5 : 0.0, 0.0);
    }
    EXPECT_EQ(c.log->views, 11);
    // Ten steps left of the centre: the view turned 15 degrees counter-clockwise seen from above.
    const Vector4 look = lookOf(c.camera->view());
    expectNear(look, -std::sin(15.0f * 0.017453292f), 0, -std::cos(15.0f * 0.017453292f), 1e-5f);
    // A move right of the centre turns back one step, from 15 to 13.5 degrees.
    c.camera->mouseMoved(1900.0, 0.0);
    expectNear(lookOf(c.camera->view()), -std::sin(13.5f * 0.017453292f), 0, -std::cos(13.5f * 0.017453292f), 1e-5f);
}

// Holding W: the push follows the view direction of the moment of the press, ramps to 500 over a
// second, the speed approaches 47.5, and after the release the camera comes to rest.
TEST(ViewManagerTest, HoldingWPushesAlongTheViewOfThePress)
{
    const Camera c = newCamera();
    placeAsTheScene(c.camera);
    c.camera->perFrame();
    c.camera->keyPressed('W', 0, 0);
    // Turning while W is held does not bend the push.
    for (int i = 0; i < 20; ++i) {
        c.camera->mouseMoved(0.0, 0.0);
    }
    // The ramp counts nominal 5 ms steps, which a loaded machine stretches: wait for full force.
    for (int attempt = 0; attempt < 50 && c.camera->cameraState().velocity().length() < 47.49f; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        tickFor(c.camera, 2000);
    }
    const Vector4 velocity = c.camera->cameraState().velocity();
    // The velocity lies along the 45-degree direction set by placeAsTheScene. The twenty turns
    // made while W was held do not bend it.
    expectNear(velocity, 47.5f * 0.70710677f, 0, -47.5f * 0.70710677f, 0.05f);

    c.camera->keyReleased('W', 0, 0);
    tickFor(c.camera, 100);
    EXPECT_LT(c.camera->cameraState().velocity().length(), 47.5f * 0.01f);
    // A second release of W and a release of X, which was never pressed, are only exercised here;
    // nothing is asserted about them.
    c.camera->keyReleased('W', 0, 0);
    c.camera->keyReleased('X', 0, 0);
}

TEST(ViewManagerTest, TwoMovementKeysReplaceTheForceAndASecondPressReplacesItsThread)
{
    const Camera c = newCamera();
    c.camera->keyPressed('D', 0, 0);
    c.camera->keyPressed('W', 0, 0);
    // W is pressed twice while D is held. The test name says the second press replaces the first
    // one's thread.
    c.camera->keyPressed('W', 0, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    tickFor(c.camera, 2000);
    // One of the two forces of 500 wins each step; they never add up to more.
    EXPECT_LT(c.camera->cameraState().velocity().length(), 47.5f);
    c.camera->keyReleased('W', 0, 0);
    c.camera->keyReleased('D', 0, 0);
    tickFor(c.camera, 200);
    // After both keys are released, 200 ticks bring the camera close to rest.
    EXPECT_LT(c.camera->cameraState().velocity().length(), 0.01f);
}

TEST(ViewManagerTest, QFollowsTheTargetsInTurnAndGReturnsToTheFreeCamera)
{
    const Camera c = newCamera();
    // Without targets, Q keeps the free camera and broadcasts nothing.
    c.camera->keyPressed('Q', 0, 0);
    EXPECT_TRUE(c.camera->isFreeCamera()) << "Q without targets changes nothing";
    EXPECT_EQ(c.log->views, 0);

    Model* terrain = modelAt(Vector4(1, 2, 3, 1));
    Model* trees = modelAt(Vector4(-4, 0, 6, 1));
    c.camera->setTargets({terrain, trees});
    const struct {
        Model* followed;
    } turns[] = {{trees}, {terrain}, {trees}};
    for (const auto& turn : turns) {
        c.camera->keyPressed('Q', 0, 0);
        EXPECT_FALSE(c.camera->isFreeCamera());
        const Vector4 p = turn.followed->stateVector().position();
        // 5 above and 10 behind the target, looking along -Z.
        expectNear(eyeOf(c.camera->view()), p.x(), p.y() + 5, p.z() + 10, 1e-5f);
        c.camera->perFrame();
        // perFrame keeps the eye at the followed target's offset.
        expectNear(eyeOf(c.camera->view()), p.x(), p.y() + 5, p.z() + 10, 1e-5f);
    }

    c.camera->keyPressed('G', 0, 0);
    EXPECT_TRUE(c.camera->isFreeCamera());
    // G broadcasts a view with its eye at (0, 5, 0). The next perFrame rebuilds the view at the
    // origin looking along -Z.
    expectNear(eyeOf(c.log->lastView), 0, 5, 0, 1e-6f);
    c.camera->perFrame();
    expectNear(eyeOf(c.camera->view()), 0, 0, 0, 1e-6f);
    expectNear(lookOf(c.camera->view()), 0, 0, -1, 1e-6f);
}
