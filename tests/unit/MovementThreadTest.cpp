#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>

#include "app/MovementThread.h"

namespace {

struct Received {
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<Vector4> values;

    MovementThread::Setter setter()
    {
        return [this](Vector4 v) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                values.push_back(v);
            }
            arrived.notify_all();
        };
    }
    // However slowly the machine runs the thread: until done(the values so far) holds.
    template <typename Done>
    void waitUntil(Done done)
    {
        std::unique_lock<std::mutex> lock(mutex);
        arrived.wait(lock, [this, &done] { return done(values); });
    }
    std::vector<Vector4> copy()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return values;
    }
};

bool isZero(const Vector4& v)
{
    return v.x() == 0 && v.y() == 0 && v.z() == 0 && v.w() == 1;
}

} // namespace

TEST(MovementThreadTest, RampGrowsOverTheFirstSecondThenHolds)
{
    const MovementThread::Path path = rampPath(Vector4(0, 0, -500, 1));
    EXPECT_TRUE(isZero(path(0.0f)));
    EXPECT_FLOAT_EQ(path(0.5f).z(), -250.0f);
    EXPECT_EQ(path(0.5f).w(), 1.0f);
    EXPECT_FLOAT_EQ(path(1.0f).z(), -500.0f);
    EXPECT_FLOAT_EQ(path(1.005f).z(), -500.0f);
    EXPECT_FLOAT_EQ(path(60.0f).z(), -500.0f);
}

TEST(MovementThreadTest, ReleaseWithinTheFirstStepGivesZeroThenTheFinalZero)
{
    Received received;
    {
        MovementThread thread(received.setter(), rampPath(Vector4(0, 0, -500, 1)), 5, 2147483647);
        thread.stopAndJoin();
    }
    const std::vector<Vector4> values = received.copy();
    ASSERT_EQ(values.size(), 2u);
    EXPECT_TRUE(isZero(values[0]));
    EXPECT_TRUE(isZero(values[1]));
}

TEST(MovementThreadTest, HeldKeyRampsAndTheLastValueIsZero)
{
    Received received;
    MovementThread thread(received.setter(), rampPath(Vector4(500, 0, 0, 1)), 5, 2147483647);
    received.waitUntil([](const std::vector<Vector4>& v) { return v.size() >= 30; });
    thread.stopAndJoin();
    const std::vector<Vector4> values = received.copy();
    ASSERT_GE(values.size(), 31u);
    for (std::size_t i = 1; i + 1 < values.size(); ++i) {
        // Step i is taken at i * 5 ms: the ramp's value there.
        EXPECT_FLOAT_EQ(values[i].x(), 500.0f * (static_cast<float>(i * 5) / 1000.0f)) << "step " << i;
    }
    EXPECT_TRUE(isZero(values.back()));
}

TEST(MovementThreadTest, DurationEndsTheTaskLikeARelease)
{
    Received received;
    MovementThread thread(received.setter(), [](float t) { return Vector4(t, 1, 1, 1); }, 5, 20);
    // Four steps of 5 ms, then the final zero as the fifth value, before any stop is asked for.
    received.waitUntil([](const std::vector<Vector4>& v) { return v.size() >= 5 || (!v.empty() && isZero(v.back())); });
    const std::vector<Vector4> ended = received.copy();
    ASSERT_EQ(ended.size(), 5u);
    EXPECT_FLOAT_EQ(ended[3].x(), 0.015f);
    EXPECT_TRUE(isZero(ended[4]));
    // A task that had not ended would now hand over one more value at least.
    thread.stopAndJoin();
    EXPECT_EQ(received.copy().size(), 5u);
}
