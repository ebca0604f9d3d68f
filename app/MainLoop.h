// The main loop with its timed-event queue, the frame sequence, the millisecond clock and exit.
#pragma once

#include <cstdint>
#include <mutex>
#include <queue>
#include <vector>

#include "app/ProcessWide.h"

struct GLFWwindow;

constexpr std::uint64_t DEMO_DURATION_MS = 77000;

struct TimedEvent {
    std::uint64_t timeMs;
    void (*callback)();

    // Orders the queue so that the earliest time is on top.
    static bool later(const TimedEvent& left, const TimedEvent& right) { return left.timeMs > right.timeMs; }
};

struct TimedEventOrder {
    bool operator()(const TimedEvent& left, const TimedEvent& right) const { return TimedEvent::later(left, right); }
};

using TimedEventQueue = std::priority_queue<TimedEvent, std::vector<TimedEvent>, TimedEventOrder>;

extern GLFWwindow* WINDOW;
extern bool EXIT_REQUESTED;
extern ProcessWide<TimedEventQueue> TIMED_EVENTS;
extern std::int32_t TICK_COUNTER;
// Never torn down: the clock's rate thread may still lock it while the process exits.
extern ProcessWide<std::mutex> TICK_COUNTER_MUTEX;

std::int64_t nowMs();

// Fires the top event when its time is strictly earlier than now(); reads now() only when an
// event is pending. Returns whether an event fired.
bool fireDueEvent(TimedEventQueue& events, std::int64_t (*now)());

void mainLoop();
void runFrame(GLFWwindow* window);
void onTimedExit();
[[noreturn]] void exitProgram();
void countTick(int ms);
