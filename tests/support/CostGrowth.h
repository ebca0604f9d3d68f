// How a piece of work's cost grows with its input, measured without bounding any time: the ratio
// of two sizes' CPU times on the calling thread, which a loaded machine or a sanitizer slows alike.
#pragma once

#include <functional>

// This thread's CPU time in seconds.
double threadCpuSeconds();

// The least CPU time of `large` over the least of `small`, each run `runs` times in turn, so that
// a run slowed by the machine's other work does not count.
double costGrowth(const std::function<void()>& small, const std::function<void()>& large, int runs = 3);
