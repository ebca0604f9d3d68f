#include <atomic>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <iterator>
#include <limits>
#include <thread>

#include <gtest/gtest.h>

#include "app/MasterClock.h"

namespace {

// A running clock's threads keep using it, so test clocks are never destroyed.
MasterClock* newClock()
{
    return new MasterClock();
}

// The threads this process has now.
std::size_t processThreads()
{
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return static_cast<std::size_t>(std::distance(begin(tasks), end(tasks)));
}

} // namespace

TEST(MasterClockTest, FrameRateGivesTheTruncatedPeriod)
{
    struct Case {
        int fps;
        int periodMs;
    };
    for (const Case c : {Case{60, 16}, Case{30, 33}, Case{1000, 1}, Case{1, 1000}, Case{7, 142}}) {
        MasterClock clock;
        clock.setFrameRate(c.fps);
        EXPECT_EQ(clock.ratePeriodMs(), c.periodMs) << c.fps << " fps";
    }
    EXPECT_EQ(MasterClock().ratePeriodMs(), 16);
}

TEST(MasterClockTest, FrameRateOutsideOneToThousandIsIgnored)
{
    MasterClock clock;
    clock.setFrameRate(30);
    for (const int fps : {0, -1, 1001, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        clock.setFrameRate(fps);
        EXPECT_EQ(clock.ratePeriodMs(), 33) << fps << " fps";
    }
}

TEST(MasterClockTest, SecondStartLeavesTheRunningClockAsItIs)
{
    MasterClock* clock = newClock();
    auto* calls = new std::atomic<int>(0);
    clock->addTickListener([calls](int) { calls->fetch_add(1); });
    const std::size_t before = processThreads();
    clock->start();
    const std::size_t running = processThreads();
    clock->start();
    // Three clock threads (a sanitizer may start one of its own with the first).
    EXPECT_GE(running, before + 3);
    EXPECT_EQ(processThreads(), running) << "a second set of clock threads";
    while (calls->load() < 3) {
        std::this_thread::yield();
    }
}

TEST(MasterClockTest, InstanceIsOneClock)
{
    MasterClock* first = MasterClock::instance();
    EXPECT_EQ(MasterClock::instance(), first);
    EXPECT_EQ(MASTER_CLOCK_INSTANCE, first);
}

TEST(MasterClockTest, TickListenersAlwaysGetFiveInOrder)
{
    MasterClock* clock = newClock();
    auto* calls = new std::atomic<int>(0);
    auto* wrongStep = new std::atomic<bool>(false);
    auto* outOfOrder = new std::atomic<bool>(false);
    auto* firstSeen = new std::atomic<int>(0);
    clock->addTickListener([=](int ms) {
        wrongStep->store(wrongStep->load() || ms != TICK_STEP_MS);
        firstSeen->fetch_add(1);
        // A slow listener: the step stays 5 however long a pass takes.
        std::this_thread::sleep_for(std::chrono::milliseconds(7));
    });
    clock->addTickListener([=](int ms) {
        wrongStep->store(wrongStep->load() || ms != TICK_STEP_MS);
        outOfOrder->store(outOfOrder->load() || firstSeen->load() != calls->load() + 1);
        calls->fetch_add(1);
    });
    const auto start = std::chrono::steady_clock::now();
    clock->start();
    // However slowly a busy machine runs the thread: six passes, then the time they took.
    while (calls->load() <= 5) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const int made = calls->load();
    const double elapsedMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // Each pass waits for its slow first listener: never more passes than elapsed / 7.
    EXPECT_LE(made * 7.0, elapsedMs);
    EXPECT_FALSE(wrongStep->load());
    EXPECT_FALSE(outOfOrder->load());
}

TEST(MasterClockTest, RateListenersRunOncePerPeriodOfOneMillisecondSleeps)
{
    MasterClock* clock = newClock();
    clock->setFrameRate(100);
    auto* calls = new std::atomic<int>(0);
    auto* wrongStep = new std::atomic<bool>(false);
    clock->addRateListener([=](int ms) {
        wrongStep->store(wrongStep->load() || ms != 10);
        calls->fetch_add(1);
    });
    const auto start = std::chrono::steady_clock::now();
    clock->start();
    // However slowly a busy machine runs the thread: five calls, then the time they took.
    while (calls->load() < 5) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const int made = calls->load();
    const double elapsedMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // Each period is ten sleeps of at least 1 ms, so never more than elapsed / 10 calls.
    EXPECT_LE(made, static_cast<int>(elapsedMs / 10.0));
    EXPECT_FALSE(wrongStep->load());
}

// A stopped clock calls nothing, so its listeners may go; started again it runs those that are left.
// Stopping joins the threads, so the clock itself may then go too.
TEST(MasterClockTest, StopJoinsTheThreadsAndListenersAfterAMarkGo)
{
    std::atomic<int> kept{0};
    std::atomic<int> dropped{0};
    MasterClock clock;
    clock.stop();
    clock.setFrameRate(1000);
    clock.addTickListener([&kept](int) { kept.fetch_add(1); });
    const MasterClock::Mark mark = clock.mark();
    clock.addTickListener([&dropped](int) { dropped.fetch_add(1); });
    clock.addRateListener([&dropped](int) { dropped.fetch_add(1); });
    clock.start();
    while (dropped.load() < 2) {
        std::this_thread::yield();
    }
    clock.stop();
    clock.dropListenersAfter(mark);
    const int droppedCalls = dropped.load();
    const int keptCalls = kept.load();
    clock.stop();
    clock.start();
    while (kept.load() < keptCalls + 3) {
        std::this_thread::yield();
    }
    clock.stop();
    EXPECT_EQ(dropped.load(), droppedCalls);
}
