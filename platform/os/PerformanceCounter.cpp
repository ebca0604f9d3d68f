/*
 * Gives a monotonic tick count and its rate: QueryPerformanceCounter on Windows, CLOCK_MONOTONIC
 * nanoseconds elsewhere, so ticks divided by frequency give seconds.
 */
#include "platform/os/PerformanceCounter.h"

#ifdef _WIN32
#include <windows.h>

std::int64_t performanceCounter()
{
    LARGE_INTEGER value;
    QueryPerformanceCounter(&value);
    return value.QuadPart;
}

std::int64_t performanceFrequency()
{
    LARGE_INTEGER value;
    QueryPerformanceFrequency(&value);
    return value.QuadPart;
}
#else
#include <time.h>

std::int64_t performanceCounter()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Counts nanoseconds, which an int64 holds for about 292 years.
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

std::int64_t performanceFrequency()
{
    return 1000000000;
}
#endif
