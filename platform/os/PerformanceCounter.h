// The system's high-resolution monotonic counter and its ticks per second.
#pragma once

#include <cstdint>

std::int64_t performanceCounter();
std::int64_t performanceFrequency();
