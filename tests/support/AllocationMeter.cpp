// The blocks of operator new and delete, counted per thread by the sizes malloc reports, whatever
// size or alignment a form of delete passes. A block that another thread frees stays held in its
// maker's count and lowers the freeing thread's.
#include "tests/support/AllocationMeter.h"

#include <cstdint>
#include <cstdlib>
#include <malloc.h>

#include "tests/support/NewDeleteForms.h"

namespace {

struct ThreadCounts {
    uint64_t allocated = 0;
    int64_t held = 0;
    int64_t peak = 0;
    // Blocks above this size are refused.
    uint64_t largestBlock = UINT64_MAX;
    int refusals = 0;
};

thread_local ThreadCounts COUNTS;

void noteAllocation(void* block)
{
    if (block != nullptr) {
        const std::size_t bytes = malloc_usable_size(block);
        COUNTS.allocated += bytes;
        COUNTS.held += static_cast<int64_t>(bytes);
        COUNTS.peak = COUNTS.held > COUNTS.peak ? COUNTS.held : COUNTS.peak;
    }
}

bool refused(std::size_t bytes)
{
    if (bytes <= COUNTS.largestBlock) {
        return false;
    }
    ++COUNTS.refusals;
    return true;
}

} // namespace

AllocationMeter::AllocationMeter() : allocatedAtStart_(COUNTS.allocated), heldAtStart_(COUNTS.held)
{
    COUNTS.peak = COUNTS.held;
}

uint64_t AllocationMeter::allocatedBytes() const { return COUNTS.allocated - allocatedAtStart_; }

uint64_t AllocationMeter::peakBytes() const
{
    return COUNTS.peak > heldAtStart_ ? static_cast<uint64_t>(COUNTS.peak - heldAtStart_) : 0;
}

LargeBlockRefusal::LargeBlockRefusal(uint64_t bytes) : before_(COUNTS.largestBlock), refusalsAtStart_(COUNTS.refusals)
{
    COUNTS.largestBlock = bytes;
}

LargeBlockRefusal::~LargeBlockRefusal() { COUNTS.largestBlock = before_; }

int LargeBlockRefusal::refusals() const { return COUNTS.refusals - refusalsAtStart_; }

void* allocateBlock(std::size_t bytes) noexcept
{
    if (refused(bytes)) {
        return nullptr;
    }
    void* block = std::malloc(bytes == 0 ? 1 : bytes);
    noteAllocation(block);
    return block;
}

void* allocateAlignedBlock(std::size_t bytes, std::align_val_t alignment) noexcept
{
    if (refused(bytes)) {
        return nullptr;
    }
    void* block = nullptr;
    const std::size_t align = static_cast<std::size_t>(alignment);
    if (posix_memalign(&block, align < sizeof(void*) ? sizeof(void*) : align, bytes == 0 ? 1 : bytes) != 0) {
        return nullptr;
    }
    noteAllocation(block);
    return block;
}

// Out of line, so that the compiler does not see a block of operator new reach free().
[[gnu::noinline]] void freeBlock(void* block) noexcept
{
    if (block != nullptr) {
        COUNTS.held -= static_cast<int64_t>(malloc_usable_size(block));
        std::free(block);
    }
}
