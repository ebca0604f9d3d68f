/*
 * Runs three threads over one shared stop flag. The tick thread calls its listeners with
 * TICK_STEP_MS about every five milliseconds. The rate and auxiliary threads count one-millisecond
 * sleeps and call their listeners every ratePeriodMs_ or auxiliaryPeriodMs_ counts. The threads
 * read the listener lists without a lock.
 */
#include "app/MasterClock.h"

#include <chrono>
#include <cstdint>
#include <utility>

#include "app/ListenerCalls.h"

MasterClock* MASTER_CLOCK_INSTANCE = nullptr;

namespace {

using SteadyClock = std::chrono::steady_clock;

double elapsedMs(SteadyClock::time_point start)
{
    const std::int64_t ns = std::chrono::duration_cast<std::chrono::nanoseconds>(SteadyClock::now() - start).count();
    return static_cast<double>(ns) / 1000000.0;
}

void sleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace

MasterClock* MasterClock::instance()
{
    if (MASTER_CLOCK_INSTANCE == nullptr) {
        MASTER_CLOCK_INSTANCE = new MasterClock();
    }
    return MASTER_CLOCK_INSTANCE;
}

void MasterClock::setFrameRate(int fps)
{
    if (fps < MIN_FRAME_RATE || fps > MAX_FRAME_RATE) {
        return;
    }
    // fps = 60 gives 16.67, truncated to 16 ms; fps = 1000 gives exactly 1 ms.
    ratePeriodMs_ = static_cast<int>(1.0 / fps * 1000.0);
}

void MasterClock::addRateListener(Listener listener)
{
    rateListeners_.push_back(std::move(listener));
}

void MasterClock::addTickListener(Listener listener)
{
    tickListeners_.push_back(std::move(listener));
}

void MasterClock::start()
{
    if (tickThread_.joinable()) {
        return;
    }
    tickThread_ = std::thread(&MasterClock::tickLoop, this);
    rateThread_ = std::thread(&MasterClock::rateLoop, this);
    auxiliaryThread_ = std::thread(&MasterClock::auxiliaryLoop, this);
}

void MasterClock::stop()
{
    if (!tickThread_.joinable()) {
        return;
    }
    stopping_.store(true);
    tickThread_.join();
    rateThread_.join();
    auxiliaryThread_.join();
    // Cleared after the joins so that a later start runs the loops instead of leaving them at
    // once.
    stopping_.store(false);
}

MasterClock::Mark MasterClock::mark() const
{
    return {rateListeners_.size(), auxiliaryListeners_.size(), tickListeners_.size()};
}

void MasterClock::dropListenersAfter(const Mark& mark)
{
    dropAfter(rateListeners_, mark.rate);
    dropAfter(auxiliaryListeners_, mark.auxiliary);
    dropAfter(tickListeners_, mark.tick);
}

void MasterClock::tickLoop()
{
    // The first pass calls no listeners, so the first tick arrives one step after start.
    bool first = true;
    while (!stopping_.load()) {
        const SteadyClock::time_point start = SteadyClock::now();
        if (!first) {
            for (const Listener& listener : tickListeners_) {
                listener(TICK_STEP_MS);
            }
        }
        first = false;
        // Sleeps the rest of the step: listeners that took 2.3 ms leave int(2.7) = 2 ms, and 5 ms
        // or more leaves no sleep at all.
        const int left = static_cast<int>(TICK_STEP_MS - elapsedMs(start));
        if (left > 0) {
            sleepMs(left);
        }
    }
}

void MasterClock::rateLoop()
{
    countedLoop(rateListeners_, ratePeriodMs_);
}

void MasterClock::auxiliaryLoop()
{
    countedLoop(auxiliaryListeners_, auxiliaryPeriodMs_);
}

// periodMs refers to the member itself, so a later setFrameRate is seen at the next comparison.
void MasterClock::countedLoop(const std::vector<Listener>& listeners, const int& periodMs)
{
    int counter = 0;
    while (!stopping_.load()) {
        const SteadyClock::time_point start = SteadyClock::now();
        if (counter == periodMs) {
            for (const Listener& listener : listeners) {
                listener(periodMs);
            }
            counter = 0;
        }
        // A pass counts only when its own work, listeners included, took at most a millisecond; a
        // longer pass neither sleeps nor counts.
        if (elapsedMs(start) <= 1.0) {
            sleepMs(1);
            ++counter;
        }
    }
}
