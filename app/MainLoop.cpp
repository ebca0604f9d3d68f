/*
 * Drives the show until EXIT_REQUESTED is set. Each pass fires at most one due timed event, then
 * runs one frame: pre-frame callback, per-frame listeners, post-frame callback, buffer swap and
 * event poll.
 */
#include "app/MainLoop.h"

#include <cstdlib>

#include <GLFW/glfw3.h>

#include "app/Listeners.h"
#include "platform/os/PerformanceCounter.h"

GLFWwindow* WINDOW = nullptr;
bool EXIT_REQUESTED = false;
ProcessWide<std::mutex> TICK_COUNTER_MUTEX;
ProcessWide<TimedEventQueue> TIMED_EVENTS;
std::int32_t TICK_COUNTER = 0;

std::int64_t nowMs()
{
    const std::int64_t c = performanceCounter();
    const std::int64_t f = performanceFrequency();
    // Splits the counter into whole seconds and a remainder so that c * 10^9 is never formed; f =
    // 10,000,000 and c = 25,000,000 give 2 s + 0.5 s, so 2500 ms.
    const std::int64_t nanoseconds = (c / f) * 1000000000 + ((c % f) * 1000000000) / f;
    return nanoseconds / 1000000;
}

bool fireDueEvent(TimedEventQueue& events, std::int64_t (*now)())
{
    if (events.empty()) {
        return false;
    }
    const std::uint64_t current = static_cast<std::uint64_t>(now());
    if (!(events.top().timeMs < current)) {
        return false;
    }
    // Copied before pop, which destroys the top entry.
    const TimedEvent event = events.top();
    events.pop();
    event.callback();
    return true;
}

void mainLoop()
{
    while (!EXIT_REQUESTED) {
        fireDueEvent(*TIMED_EVENTS, nowMs);
        runFrame(WINDOW);
    }
}

void runFrame(GLFWwindow* window)
{
    (*PRE_FRAME_CALLBACK)();
    runPerFrameListeners();
    (*POST_FRAME_CALLBACK)();
    glfwSwapBuffers(window);
    glfwPollEvents();
}

void onTimedExit()
{
    exitProgram();
}

void exitProgram()
{
    std::exit(0);
}

void countTick(int)
{
    std::lock_guard<std::mutex> lock(*TICK_COUNTER_MUTEX);
    ++TICK_COUNTER;
}
