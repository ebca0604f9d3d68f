// Counts the heap bytes the calling thread takes through operator new while a meter runs: every
// test executable's operator new and delete go through the counters (AllocationMeter.cpp).
#pragma once

#include <cstdint>

class AllocationMeter {
public:
    // Starts counting on this thread; one meter at a time per thread.
    AllocationMeter();

    // Bytes allocated since the start, freed or not.
    uint64_t allocatedBytes() const;
    // The most bytes held at once since the start, beyond those held at the start.
    uint64_t peakBytes() const;

private:
    uint64_t allocatedAtStart_;
    int64_t heldAtStart_;
};
