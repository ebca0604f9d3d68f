// Lights: day cycle of the directional views, shadow transforms, position, far plane, and the
// hand-over of the view between the tick thread and the readers.
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "app/ViewBroadcaster.h"
#include "tests/gl/GlReadback.h"
#include "tests/gl/LightFixtures.h"

namespace {

void expectNear(const Matrix& actual, const Matrix& expected, float tolerance)
{
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(actual.at(r, c), expected.at(r, c), tolerance) << "[" << r << "][" << c << "]";
        }
    }
}

void expectSame(const Matrix& actual, const Matrix& expected)
{
    expectNear(actual, expected, 0.0f);
}

class LightTest : public ::testing::Test {
protected:
    LightTest() { writeFireProgram(folder); }

    ProgramFolder folder;
    // Goes with the test; the objects registered with it outlive it and are not called through it again.
    ViewBroadcaster ownBroadcaster;
    ViewBroadcaster* broadcaster = &ownBroadcaster;
    const Matrix ortho = Matrix::orthographic(14, 35, -35, 35);
    const Matrix perspective = Matrix::perspective(10, 1, 1, 100);
};

} // namespace

TEST_F(LightTest, DirectionalViewTurnsAboutXOncePerDay)
{
    struct Quarter {
        int ms;
        float y;
        float z;
    };
    // Each step adds a quarter of a day of ticks; the last one comes back to day time 0.
    const Quarter quarters[] = {{15000, 0, 1}, {15000, 1, 0}, {15000, 0, -1}, {15000, -1, 0}};
    for (const int type : {LIGHT_TYPE_DIRECTIONAL_CAMERA, LIGHT_TYPE_DIRECTIONAL_MAP}) {
        ProbedLight* light = newLight(broadcaster, lightBlock(Matrix(), Matrix(), ortho), type);
        for (const Quarter& q : quarters) {
            light->update(q.ms);
            const Matrix view = light->shadowTransform().view();
            EXPECT_NEAR(view.at(0, 2), 0.0f, 1e-6f) << type;
            EXPECT_NEAR(view.at(1, 2), q.y, 1e-6f) << type << " at " << light->lightDayTime();
            EXPECT_NEAR(view.at(2, 2), q.z, 1e-6f) << type << " at " << light->lightDayTime();
        }
        EXPECT_EQ(light->lightDayTime(), 0u);
    }
}

TEST_F(LightTest, DirectionalViewKeepsItsDistanceFromTheOrigin)
{
    ProbedLight* light = newLight(broadcaster, lightBlock(Matrix(), Matrix::translation(0, 0, -7), ortho),
        LIGHT_TYPE_DIRECTIONAL_MAP);
    for (int tick = 0; tick < 3000; ++tick) {
        light->update(5);
        const Matrix view = light->shadowTransform().view();
        ASSERT_FLOAT_EQ(view.at(2, 3), -7.0f) << tick;
        ASSERT_EQ(view.at(0, 3), 0.0f);
        ASSERT_EQ(view.at(1, 3), 0.0f);
    }
    // The scene's identity views have r = 0: a pure rotation.
    ProbedLight* atOrigin = newLight(broadcaster, lightBlock(Matrix(), Matrix(), ortho), LIGHT_TYPE_DIRECTIONAL_MAP);
    atOrigin->update(12345);
    const Matrix view = atOrigin->shadowTransform().view();
    EXPECT_EQ(view.at(2, 3), 0.0f);
    EXPECT_NEAR(view.at(1, 1) * view.at(1, 1) + view.at(1, 2) * view.at(1, 2), 1.0f, 1e-6f);
}

TEST_F(LightTest, PointLightUpdateOnlyAdvancesItsDayTime)
{
    const Matrix model = Matrix::translation(-6.5215116f, 0.68f, 2.2776842f);
    const Matrix view = Matrix::rotationY(30).multiply(Matrix::translation(1, 2, 3));
    ProbedLight* light = newLight(broadcaster, lightBlock(model, view, perspective), LIGHT_TYPE_POINT);
    light->update(5);
    light->update(5);
    EXPECT_EQ(light->lightDayTime(), 14400u);
    EXPECT_EQ(light->dayTime(), 0u) << "the effect's own day time plays no part in a light";
    const TransformBlock block = light->shadowTransform();
    expectSame(block.view(), view);
    expectSame(block.model(), model);
    expectSame(block.projection(), perspective);
}

TEST_F(LightTest, MapLightShadowIsItsBlockWhereverTheCameraStands)
{
    const Matrix view = Matrix::inverseRotationX(30);
    ProbedLight* map = newLight(broadcaster, lightBlock(Matrix(), view, ortho), LIGHT_TYPE_DIRECTIONAL_MAP);
    ProbedLight* follower = newLight(broadcaster, lightBlock(Matrix(), view, ortho), LIGHT_TYPE_DIRECTIONAL_CAMERA);
    // A camera standing at (3, 4, 5), turned.
    broadcaster->broadcastView(Matrix::rotationY(20).multiply(Matrix::inverseTranslation(3, 4, 5)));

    const TransformBlock fixed = map->shadowTransform();
    expectSame(fixed.view(), view);
    expectSame(fixed.projection(), ortho);

    const TransformBlock following = follower->shadowTransform();
    expectSame(following.projection(), ortho);
    expectSame(following.model(), Matrix());
    // The camera's position lands where the light view puts the world origin.
    const Vector4 camera = following.view().transform(Vector4(3, 4, 5, 1));
    EXPECT_NEAR(camera.x(), 0.0f, 1e-5f);
    EXPECT_NEAR(camera.y(), 0.0f, 1e-5f);
    EXPECT_NEAR(camera.z(), 0.0f, 1e-5f);
    expectNear(following.view(), view.multiply(Matrix::translation(-3, -4, -5)), 1e-5f);
}

TEST_F(LightTest, PositionIsTheModelTranslationAndFarPlaneComesFromTheProjection)
{
    ProbedLight* light = newLight(broadcaster,
        lightBlock(Matrix::translation(-6.5215116f, 0.68f, 2.2776842f), Matrix(), perspective), LIGHT_TYPE_POINT);
    const Vector4 p = light->position();
    EXPECT_EQ(p.x(), -6.5215116f);
    EXPECT_EQ(p.y(), 0.68f);
    EXPECT_EQ(p.z(), 2.2776842f);
    EXPECT_EQ(p.w(), 1.0f);
    EXPECT_NEAR(light->farPlane(), 100.0f, 1e-3f);
    EXPECT_EQ(light->farPlane(), perspectiveFarPlane(perspective));
}

// Light::draw hands the fire program the light's day time as tick seconds.
TEST_F(LightTest, DrawPassesTheDayTimeAsSeconds)
{
    ProbedLight* light = newLight(broadcaster, lightBlock(Matrix(), Matrix(), perspective), LIGHT_TYPE_POINT,
        EFFECT_MODE_FIRE, Vector4(1, 0.4f, 0.1f, 1), true);
    light->draw();
    EXPECT_EQ(uniformFloat(light->program(), "time"), 0.0f);
    light->update(30000);
    light->draw();
    EXPECT_EQ(uniformFloat(light->program(), "time"), 30.0f);
    light->update(29999);
    light->draw();
    const float justBefore = uniformFloat(light->program(), "time");
    EXPECT_FLOAT_EQ(justBefore, 59.999f);
    EXPECT_LT(justBefore, 60.0f);
    light->update(1);
    light->draw();
    EXPECT_EQ(uniformFloat(light->program(), "time"), 0.0f);
}

// The tick thread rewrites the view while the main thread reads shadow transforms and day times:
// every read must be one tick's whole value.
TEST_F(LightTest, ReadersSeeWholeViewsAndDayTimesWhileTheTickRuns)
{
    ProbedLight* light = newLight(broadcaster, lightBlock(Matrix(), Matrix(), ortho), LIGHT_TYPE_DIRECTIONAL_CAMERA);
    std::atomic<bool> done{false};
    std::thread tick([&] {
        for (int i = 0; i < 30000; ++i) {
            light->update(5);
        }
        done = true;
    });
    int torn = 0;
    int reads = 0;
    while (!done) {
        const Matrix view = light->shadowTransform().view();
        // A rotation about X by one angle: a mix of two ticks breaks these equalities.
        if (view.at(1, 1) != view.at(2, 2) || view.at(1, 2) != -view.at(2, 1)) {
            ++torn;
        }
        if (light->lightDayTime() % 7200 != 0) {
            ++torn;
        }
        ++reads;
    }
    tick.join();
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    EXPECT_EQ(light->lightDayTime(), 30000u * 7200u % DAY_LENGTH_MS);
}
