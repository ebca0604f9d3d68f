// Page faults counted around writing a large block: after the heap has been prefaulted, the block
// takes pages already in place; without it, every page faults.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/os/HeapRetention.h"

namespace {

constexpr std::size_t MIB = 1024 * 1024;
constexpr std::size_t BLOCK_BYTES = 48 * MIB;

long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Faults taken while a fresh block of BLOCK_BYTES is allocated and written whole.
long faultsWritingBlock()
{
    const long before = minorFaults();
    char* block = static_cast<char*>(std::malloc(BLOCK_BYTES));
    EXPECT_NE(block, nullptr);
    std::memset(block, 1, BLOCK_BYTES);
    // The block is never read: without this the compiler may drop it whole.
    asm volatile("" : : "r"(block) : "memory");
    const long faults = minorFaults() - before;
    std::free(block);
    return faults;
}

} // namespace

TEST(HeapPrefault, NextLargeBlockTakesPagesAlreadyInPlace)
{
#if !defined(__GLIBC__) || SABLEWICK_SANITIZED
    GTEST_SKIP() << "the C library's own heap only";
#endif
    const long pages = static_cast<long>(BLOCK_BYTES / static_cast<std::size_t>(sysconf(_SC_PAGESIZE)));
    EXPECT_GT(faultsWritingBlock(), pages * 9 / 10);
    prefaultHeap(64 * MIB);
    EXPECT_LT(faultsWritingBlock(), pages / 20);
    // Taken again, the freed block is still in place.
    EXPECT_LT(faultsWritingBlock(), pages / 20);
}
