/*
 * Polls a capture function and counts pictures that differ from the one before, until enough are
 * seen, a capture comes back empty, or the caller stops waiting.
 */
#include "tests/support/FrameWatch.h"

#include <thread>
#include <utility>

FrameWatch watchFrames(const std::function<Screenshot()>& capture, const std::function<bool()>& keepWaiting, int count,
    std::chrono::milliseconds pause)
{
    Screenshot last = capture();
    for (int seen = 0; seen < count;) {
        if (last.empty()) {
            return FrameWatch::CaptureFailed;
        }
        if (!keepWaiting()) {
            return FrameWatch::Ended;
        }
        std::this_thread::sleep_for(pause);
        Screenshot next = capture();
        // NaN from a failed capture of another size compares false, so it is not counted.
        if (next.differenceFrom(last) > 0.0) {
            ++seen;
        }
        last = std::move(next);
    }
    return FrameWatch::Seen;
}
