/*
 * Times work by the calling thread's CPU clock and compares two sizes of the same work by their
 * fastest runs, so a test checks a ratio of costs, not a time limit.
 */
#include "tests/support/CostGrowth.h"

#include <algorithm>
#include <ctime>
#include <limits>

double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Small and large take turns in each run, so both see the same load; best times of 0.002 s and
// 0.020 s return 10.
double costGrowth(const std::function<void()>& small, const std::function<void()>& large, int runs)
{
    const auto cost = [](const std::function<void()>& work) {
        const double start = threadCpuSeconds();
        work();
        return threadCpuSeconds() - start;
    };
    double smallest = std::numeric_limits<double>::infinity();
    double largest = std::numeric_limits<double>::infinity();
    for (int r = 0; r < runs; ++r) {
        smallest = std::min(smallest, cost(small));
        largest = std::min(largest, cost(large));
    }
    return largest / smallest;
}
