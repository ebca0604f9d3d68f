// A thread that feeds path(elapsed seconds) into a setter every step while a key is held, and
// always hands over the zero vector last.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

#include "app/Vector4.h"

class MovementThread;

struct MovementTask {
    std::function<Vector4(float)> path;
    std::function<void(Vector4)> setter;
    int stepMs;
    int durationMs;
    MovementThread* owner;
};

class MovementThread {
public:
    using Setter = std::function<void(Vector4)>;
    using Path = std::function<Vector4(float)>;

    MovementThread(Setter setter, Path path, int stepMs, int durationMs);
    // Stops and joins a thread still running, so no thread outlives its owner.
    ~MovementThread();
    MovementThread(const MovementThread&) = delete;
    MovementThread& operator=(const MovementThread&) = delete;

    // Asks the task to end after its current step and waits for it.
    void stopAndJoin();
    bool stopRequested() const { return stop_.load(); }

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Takes ownership of the task and deletes it when it ends.
void runMovementTask(MovementTask* task);

// v scaled by t up to t = 1.0, then v itself: a force that ramps up over the first second.
MovementThread::Path rampPath(Vector4 v);
