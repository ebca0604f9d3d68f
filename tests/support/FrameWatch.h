// Waiting for a running show's frames on screen: its text moves in every frame, so a new frame is
// a picture that differs from the one before.
#pragma once

#include <chrono>
#include <functional>

#include "tests/support/Screenshot.h"

enum class FrameWatch { Seen, CaptureFailed, Ended };

// Captures a picture, then one every pause, until count of them have each differed from the one
// before. Stops at the first capture that fails, and when keepWaiting says no more (the show
// ended); there is no other limit.
FrameWatch watchFrames(const std::function<Screenshot()>& capture, const std::function<bool()>& keepWaiting, int count,
    std::chrono::milliseconds pause);
