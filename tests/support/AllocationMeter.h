// Counts the heap bytes the calling thread takes through operator new while a meter runs, and
// refuses large blocks on demand: every test executable's operator new and delete go through
// AllocationMeter.cpp.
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

// While one lives, operator new on this thread refuses every block larger than `bytes`, as a
// machine out of memory would (std::bad_alloc, or null from the nothrow forms); small blocks
// still succeed, so that the code's own failure handling can run.
class LargeBlockRefusal {
public:
    explicit LargeBlockRefusal(uint64_t bytes);
    ~LargeBlockRefusal();
    LargeBlockRefusal(const LargeBlockRefusal&) = delete;
    LargeBlockRefusal& operator=(const LargeBlockRefusal&) = delete;

    // Blocks refused so far.
    int refusals() const;

private:
    uint64_t before_;
    int refusalsAtStart_;
};
