#include "platform/os/HeapRetention.h"

// Any C library header tells whether the library is glibc.
#include <cstdlib>

#ifdef __GLIBC__
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Blocks below this come from the heap and are reused there: the largest threshold the library
// would have reached by itself.
constexpr int MAP_THRESHOLD = 32 * 1024 * 1024;
// Free memory the heap may keep at its top: several frames' worth of the driver's buffers.
constexpr std::size_t TRIM_THRESHOLD = 256 * 1024 * 1024;
// The library's own limit on the number of blocks it maps.
constexpr int DEFAULT_MAP_COUNT = 65536;
// Page faults stop scaling with cores about here.
constexpr unsigned MAX_FAULTING_THREADS = 16;

// Writes one byte of each page that [begin, end) reaches.
void touchPages(char* begin, char* end, std::size_t pageSize)
{
    const std::uintptr_t last = reinterpret_cast<std::uintptr_t>(end);
    for (std::uintptr_t at = reinterpret_cast<std::uintptr_t>(begin); at < last; at = (at / pageSize + 1) * pageSize) {
        *reinterpret_cast<volatile char*>(at) = 0;
    }
}

} // namespace

void keepFreedHeapMemory()
{
    mallopt(M_MMAP_THRESHOLD, MAP_THRESHOLD);
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(TRIM_THRESHOLD));
}

void prefaultHeap(std::size_t bytes)
{
    if (bytes == 0) {
        return;
    }
    // Freed, the block joins the top of the heap, which must then stay below the trim threshold.
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(std::min<std::size_t>(bytes + TRIM_THRESHOLD, INT_MAX)));
    // A block this large would otherwise get a mapping of its own and leave the heap when freed.
    mallopt(M_MMAP_MAX, 0);
    char* block = static_cast<char*>(std::malloc(bytes));
    mallopt(M_MMAP_MAX, DEFAULT_MAP_COUNT);
    if (block == nullptr) {
        return;
    }
    const std::size_t pageSize = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t pages = (bytes + pageSize - 1) / pageSize;
    const unsigned threadCount = std::clamp(std::thread::hardware_concurrency(), 1u, MAX_FAULTING_THREADS);
    const std::size_t share = (pages + threadCount - 1) / threadCount * pageSize;
    std::vector<std::thread> threads;
    threads.reserve(threadCount);
    for (unsigned t = 0; t < threadCount; ++t) {
        char* begin = block + std::min(bytes, t * share);
        char* end = block + std::min(bytes, (t + 1) * share);
        try {
            threads.emplace_back(touchPages, begin, end, pageSize);
        } catch (const std::system_error&) {
            touchPages(begin, end, pageSize);
        }
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    std::free(block);
}
#else
void keepFreedHeapMemory() {}

void prefaultHeap(std::size_t) {}
#endif
