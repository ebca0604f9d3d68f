/*
 * Runs one movement on its own thread. The constructor heap-allocates a MovementTask that points
 * back to its owner. runMovementTask owns and frees that task, and it polls the owner's stop flag
 * after each step.
 */
#include "app/MovementThread.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <utility>

MovementThread::MovementThread(Setter setter, Path path, int stepMs, int durationMs)
{
    auto* task = new MovementTask{std::move(path), std::move(setter), stepMs, durationMs, this};
    thread_ = std::thread(runMovementTask, task);
}

MovementThread::~MovementThread()
{
    stopAndJoin();
}

void MovementThread::stopAndJoin()
{
    stop_.store(true);
    if (thread_.joinable()) {
        thread_.join();
    }
}

void runMovementTask(MovementTask* task)
{
    const std::unique_ptr<MovementTask> owned(task);
    // 64-bit, so the count never wraps before the duration runs out.
    std::int64_t elapsedMs = 0;
    for (;;) {
        owned->setter(owned->path(static_cast<float>(elapsedMs) / 1000.0f));
        std::this_thread::sleep_for(std::chrono::milliseconds(owned->stepMs));
        elapsedMs += owned->stepMs;
        // Checked after the sleep, so stopAndJoin may wait up to one step; stepMs 10 and
        // durationMs 1000 feed t = 0, 0.01 … 0.99, then the zero vector.
        if (elapsedMs >= owned->durationMs || owned->owner->stopRequested()) {
            owned->setter(Vector4(0.0f, 0.0f, 0.0f, 1.0f));
            return;
        }
    }
}

MovementThread::Path rampPath(Vector4 v)
{
    return [v](float t) { return t > 1.0f ? v : v.scale(t); };
}
