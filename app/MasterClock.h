// Process-wide tick clock: three threads calling listener lists with fixed nominal steps.
// Created on first use, filled during set-up and started; never destroyed. The show never stops
// it; a scene that is torn down stops it and takes its own listeners off again.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <thread>
#include <vector>

constexpr int TICK_STEP_MS = 5;
// The frame rates that give a rate period of at least one millisecond.
constexpr int MIN_FRAME_RATE = 1;
constexpr int MAX_FRAME_RATE = 1000;

class MasterClock {
public:
    using Listener = std::function<void(int)>;
    // The lengths of the three listener lists at one moment.
    struct Mark {
        std::size_t rate = 0;
        std::size_t auxiliary = 0;
        std::size_t tick = 0;
    };

    MasterClock() = default;
    MasterClock(const MasterClock&) = delete;
    MasterClock& operator=(const MasterClock&) = delete;

    static MasterClock* instance();

    // Rate period = 1000 / fps milliseconds, truncated; set before start. A rate outside
    // MIN_FRAME_RATE to MAX_FRAME_RATE is ignored.
    void setFrameRate(int fps);
    void addRateListener(Listener listener);
    void addTickListener(Listener listener);
    // Starts the three threads; once they run, a further call does nothing.
    void start();
    // Ends the three threads after their current step and joins them; start runs them again.
    // Does nothing while they do not run.
    void stop();

    Mark mark() const;
    // Takes off every listener added after the mark. Only while the threads do not run.
    void dropListenersAfter(const Mark& mark);

    int ratePeriodMs() const { return ratePeriodMs_; }

private:
    void tickLoop();
    void rateLoop();
    void auxiliaryLoop();
    // Calls the listeners with periodMs once every periodMs one-millisecond sleeps.
    void countedLoop(const std::vector<Listener>& listeners, const int& periodMs);

    std::vector<Listener> rateListeners_;
    std::vector<Listener> auxiliaryListeners_;
    std::vector<Listener> tickListeners_;
    std::thread tickThread_;
    std::thread rateThread_;
    std::thread auxiliaryThread_;
    int ratePeriodMs_ = 16;
    const int auxiliaryPeriodMs_ = 16;
    std::atomic<bool> stopping_{false};
};

extern MasterClock* MASTER_CLOCK_INSTANCE;
