/*
 * Tests the main loop helpers: the timed-event queue with fireDueEvent, the order of one frame's
 * callbacks and listeners, nowMs against the steady clock, and the tick counter. A fake clock
 * counts its reads, so a test can tell whether fireDueEvent looked at the time at all. The
 * MainLoop tests touch process-wide state, such as TIMED_EVENTS, the frame callbacks,
 * EXIT_REQUESTED and TICK_COUNTER, so each sets what it relies on and restores EXIT_REQUESTED
 * after the loop returns.
 */
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/Listeners.h"
#include "app/MainLoop.h"

namespace {

// This log is shared by every test and its callbacks. Each test that checks it clears it first.
std::vector<std::string> EVENTS;
int CLOCK_READS = 0;
std::int64_t FAKE_NOW = 0;

std::int64_t fakeClock()
{
    ++CLOCK_READS;
    return FAKE_NOW;
}

void first() { EVENTS.push_back("first"); }
void second() { EVENTS.push_back("second"); }

} // namespace

TEST(TimedEventTest, FiresOnlyWhenStrictlyEarlierAndReadsNoClockWhenEmpty)
{
    TimedEventQueue queue;
    EVENTS.clear();
    CLOCK_READS = 0;
    // An empty queue returns false without consulting the clock.
    EXPECT_FALSE(fireDueEvent(queue, fakeClock));
    EXPECT_EQ(CLOCK_READS, 0);

    queue.push({100, first});
    FAKE_NOW = 100;
    // An event due at 100 does not fire at time 100; it fires only once the clock is strictly
    // later.
    EXPECT_FALSE(fireDueEvent(queue, fakeClock));
    EXPECT_EQ(CLOCK_READS, 1);
    EXPECT_TRUE(EVENTS.empty());

    FAKE_NOW = 101;
    EXPECT_TRUE(fireDueEvent(queue, fakeClock));
    EXPECT_EQ(EVENTS, std::vector<std::string>{"first"});
    EXPECT_TRUE(queue.empty());
}

TEST(TimedEventTest, QueueKeepsTheEarliestOnTop)
{
    TimedEventQueue queue;
    queue.push({300, second});
    queue.push({100, first});
    queue.push({200, second});
    EXPECT_EQ(queue.top().timeMs, 100u);
    // later orders by time alone, and equal times are not later. Used as the queue's ordering, it
    // keeps the earliest event on top, as checked above.
    EXPECT_TRUE(TimedEvent::later({2, first}, {1, first}));
    EXPECT_FALSE(TimedEvent::later({1, first}, {1, first}));
}

TEST(MainLoopTest, TwoDueEventsFireInTwoPassesWithOneFrameBetween)
{
    EVENTS.clear();
    // Both events are 10 ms in the past, so both are already due when the loop starts.
    const std::uint64_t past = static_cast<std::uint64_t>(nowMs()) - 10;
    TIMED_EVENTS->push({past, second});
    TIMED_EVENTS->push({past - 1, first});
    int frames = 0;
    // The third frame sets EXIT_REQUESTED, so mainLoop returns after it.
    setPreFrameCallback([&frames] {
        EVENTS.push_back("frame");
        if (++frames == 3) {
            EXIT_REQUESTED = true;
        }
    });
    // An empty post-frame callback replaces whatever an earlier test installed.
    setPostFrameCallback([] {});
    mainLoop();
    EXIT_REQUESTED = false;
    // Each pass fires at most one due event before its frame, earliest first. After the queue
    // empties, passes only run frames.
    const std::vector<std::string> expected = {"first", "frame", "second", "frame", "frame"};
    EXPECT_EQ(EVENTS, expected);
}

TEST(MainLoopTest, FrameRunsPreListenersPostInOrder)
{
    EVENTS.clear();
    addPerFrameListener([] { EVENTS.push_back("listener a"); });
    addPerFrameListener([] { EVENTS.push_back("listener b"); });
    setPreFrameCallback([] { EVENTS.push_back("pre"); });
    setPostFrameCallback([] { EVENTS.push_back("post"); });
    runFrame(WINDOW);
    const std::vector<std::string> expected = {"pre", "listener a", "listener b", "post"};
    EXPECT_EQ(EVENTS, expected);
}

TEST(MainLoopTest, NowMsFollowsTheSteadyClock)
{
    const auto steadyMs = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    const std::int64_t start = nowMs();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_GE(nowMs() - start, 50);
    // Read between two readings of the steady clock, however long the machine takes between them.
    const std::int64_t before = steadyMs();
    const std::int64_t now = nowMs();
    const std::int64_t after = steadyMs();
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}

TEST(MainLoopTest, CountTickCountsUnderItsMutex)
{
    // The counter is process-wide, so the test checks the increase rather than an absolute value.
    const std::int32_t before = TICK_COUNTER;
    countTick(16);
    countTick(16);
    EXPECT_EQ(TICK_COUNTER, before + 2);
    // try_lock succeeds only if countTick left the mutex unlocked.
    EXPECT_TRUE(TICK_COUNTER_MUTEX->try_lock());
    TICK_COUNTER_MUTEX->unlock();
}
