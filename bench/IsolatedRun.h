// Runs one measured step in a child process of its own, so that each step's peak memory is its
// own: the child resets its peak resident size (VmHWM, through /proc/self/clear_refs) right
// before the step and reports how far the peak rose above the size it had then.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

struct IsolatedResult {
    bool ran = false;
    // What the step reports: whether it succeeded and what it built.
    bool ok = false;
    std::size_t count = 0;
    double seconds = 0.0;
    // Peak resident size during the step above the resident size before it.
    double peakMegabytes = 0.0;
    // Resident size before the step (what `prepare` left, such as a GL context).
    double baseMegabytes = 0.0;
    // Pages the step faulted in.
    long pageFaults = 0;
    std::string failure;
};

struct StepOutcome {
    bool ok = false;
    std::size_t count = 0;
};

// `prepare` runs first in the child, unmeasured; then `step` is timed and its peak measured. The
// child's standard output goes to /dev/null (the loader prints its refusals there).
IsolatedResult runIsolated(const std::function<bool()>& prepare, const std::function<StepOutcome()>& step);
