/*
 * Times frame steps in two ways. The first reads the steady clock or the process CPU time around
 * each step, with glFinish draining the GPU before and after it. The second issues GL_TIME_ELAPSED
 * queries back to back and reads them only after all the steps have run. ConstructionTimes hands
 * out a closure that captures the object and appends each construction step's name and duration.
 */
#include "bench/StepTimers.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>

double clockMs()
{
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double, std::milli>(since).count();
}

double processCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    // Seconds and nanoseconds are turned into milliseconds: 2 s and 500000 ns give 2000.5.
    return static_cast<double>(now.tv_sec) * 1.0e3 + static_cast<double>(now.tv_nsec) / 1.0e6;
}

namespace {

// Runs every step once between two glFinish calls and reads clock() on both sides of each.
template <typename Clock>
std::vector<double> runFinishedBy(const std::vector<FrameStep>& steps, Clock clock)
{
    std::vector<double> times;
    times.reserve(steps.size());
    for (const FrameStep& step : steps) {
        // Draining first keeps work queued by earlier steps out of this step's time.
        glFinish();
        const double start = clock();
        step.run();
        glFinish();
        times.push_back(clock() - start);
    }
    return times;
}

} // namespace

std::vector<double> runFinished(const std::vector<FrameStep>& steps)
{
    return runFinishedBy(steps, clockMs);
}

std::vector<double> runFinishedCpu(const std::vector<FrameStep>& steps)
{
    return runFinishedBy(steps, processCpuMs);
}

ConstructionStepRunner ConstructionTimes::runner()
{
    // The closure holds this, so the ConstructionTimes object must outlive every call of the
    // runner.
    return [this](const char* step, const std::function<void()>& take) {
        const double start = clockMs();
        take();
        steps_.emplace_back(step, clockMs() - start);
    };
}

TimerQueries::TimerQueries(std::size_t count) : queries_(count)
{
    glGenQueries(static_cast<GLsizei>(queries_.size()), queries_.data());
}

std::vector<double> TimerQueries::run(const std::vector<FrameStep>& steps)
{
    // Only the first min(steps, queries) steps run; any further steps are skipped, not timed.
    const std::size_t count = std::min(steps.size(), queries_.size());
    for (std::size_t i = 0; i < count; ++i) {
        glBeginQuery(GL_TIME_ELAPSED, queries_[i]);
        steps[i].run();
        glEndQuery(GL_TIME_ELAPSED);
    }
    std::vector<double> times;
    times.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        GLuint64 nanoseconds = 0;
        // GL_QUERY_RESULT waits until the result is ready; reading only after every query has
        // ended lets the steps run without a stall between them.
        glGetQueryObjectui64v(queries_[i], GL_QUERY_RESULT, &nanoseconds);
        times.push_back(static_cast<double>(nanoseconds) / 1.0e6);
    }
    return times;
}
