#include "platform/os/HeapRetention.h"

// Any C library header tells whether the library is glibc.
#include <cstdlib>

#include <algorithm>
#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

// A sanitizer's allocator stands in for malloc and keeps to none of its settings: a block it
// hands out faulted in gains nothing and only costs the time of touching it.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(__SANITIZE_HWADDRESS__)
#define SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer) || \
    __has_feature(hwaddress_sanitizer)
#define SANITIZER_ALLOCATOR 1
#endif
#endif

namespace {

// Page faults stop scaling with cores about here.
constexpr unsigned MAX_FAULTING_THREADS = 16;

} // namespace

unsigned prefaultThreadCount()
{
    unsigned processors = std::thread::hardware_concurrency();
#ifdef __linux__
    // Not the machine's processors but those this thread may run on: a container or a taskset
    // limited to two gains nothing from sixteen threads.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        processors = static_cast<unsigned>(CPU_COUNT(&allowed));
    }
#endif
    return std::clamp(processors, 1u, MAX_FAULTING_THREADS);
}

#if defined(__GLIBC__) && !defined(SANITIZER_ALLOCATOR)
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdint>
#include <system_error>
#include <vector>

namespace {

// Blocks below this come from the heap and are reused there: the largest threshold the library
// would have reached by itself.
constexpr int MAP_THRESHOLD = 32 * 1024 * 1024;
// Free memory the heap may keep at its top: several frames' worth of the driver's buffers.
constexpr std::size_t TRIM_THRESHOLD = 256 * 1024 * 1024;
// Below the map threshold each piece is cut from the top of the heap, right after the one
// before: allocated piece by piece, a block far above the threshold still takes no mapping of its
// own, so no limit on mappings has to be lifted and put back.
constexpr std::size_t PIECE_BYTES = MAP_THRESHOLD / 2;

struct Piece {
    char* begin;
    std::size_t bytes;
};

// Writes one byte of each page that [begin, end) reaches.
void touchPages(char* begin, char* end, std::size_t pageSize)
{
    const std::uintptr_t last = reinterpret_cast<std::uintptr_t>(end);
    for (std::uintptr_t at = reinterpret_cast<std::uintptr_t>(begin); at < last; at = (at / pageSize + 1) * pageSize) {
        *reinterpret_cast<volatile char*>(at) = 0;
    }
}

// Touches the next piece nobody has taken yet, until none is left.
void touchPieces(const std::vector<Piece>& pieces, std::atomic<std::size_t>& next, std::size_t pageSize)
{
    for (std::size_t i = next.fetch_add(1); i < pieces.size(); i = next.fetch_add(1)) {
        touchPages(pieces[i].begin, pieces[i].begin + pieces[i].bytes, pageSize);
    }
}

// Last first, so that each joins the top of the heap as it goes.
void freePieces(const std::vector<Piece>& pieces)
{
    for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) {
        std::free(piece->begin);
    }
}

} // namespace

bool keepFreedHeapMemory()
{
    return mallopt(M_MMAP_THRESHOLD, MAP_THRESHOLD) == 1 &&
           mallopt(M_TRIM_THRESHOLD, static_cast<int>(TRIM_THRESHOLD)) == 1;
}

bool prefaultHeap(std::size_t bytes)
{
    // Freed, the block joins the top of the heap, which must then stay below the trim threshold, an
    // int.
    if (bytes == 0 || bytes >= static_cast<std::size_t>(INT_MAX) || !keepFreedHeapMemory()) {
        return false;
    }
    // The lists first, so that they do not sit above the pieces at the top of the heap.
    std::vector<Piece> pieces;
    pieces.reserve(bytes / PIECE_BYTES + 1);
    const std::size_t threadCount = prefaultThreadCount();
    std::vector<std::thread> threads;
    threads.reserve(threadCount);
    for (std::size_t taken = 0; taken < bytes; taken += PIECE_BYTES) {
        const std::size_t pieceBytes = std::min(PIECE_BYTES, bytes - taken);
        char* piece = static_cast<char*>(std::malloc(pieceBytes));
        if (piece == nullptr) {
            freePieces(pieces);
            return false;
        }
        pieces.push_back({piece, pieceBytes});
    }

    const std::size_t pageSize = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    std::atomic<std::size_t> next{0};
    const std::size_t helpers = std::min(threadCount, pieces.size()) - 1;
    try {
        for (std::size_t t = 0; t < helpers; ++t) {
            threads.emplace_back(touchPieces, std::cref(pieces), std::ref(next), pageSize);
        }
    } catch (const std::system_error&) {
        // Fewer threads take the same pieces.
    }
    touchPieces(pieces, next, pageSize);
    for (std::thread& thread : threads) {
        thread.join();
    }

    // Raised only now that the block is had: a refused block leaves the threshold where it was.
    const int trimThreshold = static_cast<int>(std::min<std::size_t>(bytes + TRIM_THRESHOLD, INT_MAX));
    const bool kept = mallopt(M_TRIM_THRESHOLD, trimThreshold) == 1;
    freePieces(pieces);
    return kept;
}
#else
bool keepFreedHeapMemory()
{
    return false;
}

bool prefaultHeap(std::size_t)
{
    return false;
}
#endif
