/*
 * Tests the update step of StateVector. A disabled state stays put, and a force drives a damped
 * velocity toward a fixed terminal speed. With gravity on, the set force is ignored and the fall
 * is undamped. A zero step damps without moving, and position reads during concurrent writes
 * return whole vectors. Each test builds its own state and calls the setters before update.
 */
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "app/StateVector.h"

namespace {

// Compares all four components to one tolerance, 1e-6 unless one is given.
void expectVector(const Vector4& v, float x, float y, float z, float w, float tolerance = 1e-6f)
{
    EXPECT_NEAR(v.x(), x, tolerance);
    EXPECT_NEAR(v.y(), y, tolerance);
    EXPECT_NEAR(v.z(), z, tolerance);
    EXPECT_NEAR(v.w(), w, tolerance);
}

} // namespace

TEST(StateVectorTest, DisabledStateNeverMoves)
{
    // Built without setEnabled(true), so 100 updates under a force leave position and velocity at
    // the origin with w at 1.
    StateVector state;
    state.setForce(Vector4(0, 0, -500, 1));
    for (int i = 0; i < 100; ++i) {
        state.update(5);
    }
    expectVector(state.position(), 0, 0, 0, 1);
    expectVector(state.velocity(), 0, 0, 0, 1);
}

TEST(StateVectorTest, OneStepFromRestUnderTheCameraForce)
{
    StateVector state;
    state.setEnabled(true);
    state.setForce(Vector4(0, 0, -500, 1));
    state.update(5);
    // The figures factor as -500 * 0.005 = -2.5, times 0.95 = -2.375 for velocity, and -2.375 *
    // 0.005 = -0.011875 for position. So an update of 5 acts as 0.005, and the position moves by
    // the damped velocity.
    expectVector(state.velocity(), 0, 0, -2.375f, 1);
    expectVector(state.position(), 0, 0, -0.011875f, 1, 1e-7f);
}

TEST(StateVectorTest, ConstantForceSettlesBelowTerminalSpeed)
{
    StateVector state;
    state.setEnabled(true);
    state.setForce(Vector4(500, 0, 0, 1));
    for (int i = 0; i < 2000; ++i) {
        state.update(5);
        // With v' = 0.95 * (v + 2.5), the fixed point is v = 47.5, approached from below and never
        // reached.
        ASSERT_LT(state.velocity().x(), 47.5f);
    }
    EXPECT_NEAR(state.velocity().x(), 47.5f, 1e-3f);

    state.setForce(Vector4(0, 0, 0, 1));
    for (int i = 0; i < 100; ++i) {
        state.update(5);
    }
    // Without force, 100 steps scale velocity by 0.95^100, about 0.0059, which is under the 0.0063
    // bound.
    EXPECT_LT(state.velocity().x(), 47.5f * 0.0063f);
}

TEST(StateVectorTest, AirborneUnderGravityTakesNoForceAndFallsUndamped)
{
    StateVector state;
    state.setEnabled(true);
    state.setGravity(true);
    state.setForce(Vector4(100, 200, 300, 1));
    state.update(5);
    // -0.049 is 9.8 * 0.005. The second step exactly doubles it, so there is no damping, and x and
    // z stay at 0 even though the force is nonzero.
    EXPECT_NEAR(state.velocity().y(), -0.049f, 1e-7f);
    state.update(5);
    EXPECT_NEAR(state.velocity().y(), -0.098f, 1e-7f);
    EXPECT_EQ(state.velocity().x(), 0.0f);
    EXPECT_EQ(state.velocity().z(), 0.0f);
}

TEST(StateVectorTest, ZeroStepKeepsPositionButStillDamps)
{
    StateVector state;
    state.setEnabled(true);
    state.setForce(Vector4(0, 0, -500, 1));
    state.update(5);
    const Vector4 before = state.position();
    state.update(0);
    expectVector(state.position(), before.x(), before.y(), before.z(), 1);
    // A step of 0 adds no movement, but the 0.95 damping still applies once.
    EXPECT_FLOAT_EQ(state.velocity().z(), -2.375f * 0.95f);
}

// Readers on other threads see whole vectors: every written position has x == y == z.
TEST(StateVectorTest, ConcurrentReadersNeverSeeHalfWrittenVectors)
{
    StateVector state;
    std::atomic<bool> done{false};
    std::thread writer([&] {
        // Each written vector has x, y and z equal, so any read with two different components
        // combines parts of two writes.
        for (int i = 0; i < 200000; ++i) {
            const float v = static_cast<float>(i);
            state.setPosition(Vector4(v, v, v, 1));
        }
        done = true;
    });
    bool torn = false;
    // Reads run only while the writer is busy; torn stays true after the first mismatch.
    while (!done) {
        const Vector4 p = state.position();
        torn = torn || p.x() != p.y() || p.y() != p.z();
    }
    writer.join();
    EXPECT_FALSE(torn);
}
