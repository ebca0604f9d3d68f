// What the heap prefault leaves, seen from a process whose heap nothing else has set:
//   `heap_probe prefault`: the pages of a fresh 48 MiB block that are in memory before it is
//   written, first in a heap as the process starts, then after a 64 MiB prefault, then once more
//   after that block was freed: "fresh N", "prefaulted 0|1", "taken N", "again N", "pages N".
//   `heap_probe refused`: a prefault that the memory limit refuses, then how much of 384 MiB that
//   was freed at the top of the heap the heap still holds: "refused 0|1", "held BYTES",
//   "after BYTES".
// Residence is read with mincore, so it is the block's own, whatever the page size the kernel
// backs it with and whatever other threads fault.
#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/os/HeapRetention.h"

namespace {

constexpr std::size_t MIB = 1024 * 1024;
constexpr std::size_t BLOCK_BYTES = 48 * MIB;
constexpr std::size_t PREFAULT_BYTES = 64 * MIB;
// Far more than the limit below lets the process have.
constexpr std::size_t REFUSED_BYTES = 512 * MIB;
constexpr std::size_t LIMIT_ROOM = 64 * MIB;
// Above the trim threshold the heap keeps, below the one a refused prefault of REFUSED_BYTES
// would have set; in pieces the heap cuts from its top.
constexpr std::size_t FREED_BYTES = 384 * MIB;
constexpr std::size_t FREED_PIECE_BYTES = 16 * MIB;

std::size_t pageSize()
{
    return static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// Pages of [block, block + bytes) in memory, counting only those wholly inside it.
std::size_t residentPages(const char* block, std::size_t bytes)
{
    const std::size_t page = pageSize();
    const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(block) + page - 1) / page * page;
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(block) + bytes) / page * page;
    std::vector<unsigned char> resident((end - first) / page);
    if (mincore(reinterpret_cast<void*>(first), end - first, resident.data()) != 0) {
        return 0;
    }
    std::size_t count = 0;
    for (const unsigned char r : resident) {
        count += r & 1;
    }
    return count;
}

// Resident pages of a block as malloc hands it out, before anything writes it.
std::size_t residentInFreshBlock()
{
    char* block = static_cast<char*>(std::malloc(BLOCK_BYTES));
    if (block == nullptr) {
        return 0;
    }
    const std::size_t resident = residentPages(block, BLOCK_BYTES);
    std::free(block);
    return resident;
}

// The process's address space, from /proc.
std::size_t addressSpaceBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    statm >> pages;
    return pages * pageSize();
}

int probePrefault()
{
    std::printf("fresh %zu\n", residentInFreshBlock());
    std::printf("prefaulted %d\n", prefaultHeap(PREFAULT_BYTES) ? 1 : 0);
    std::printf("taken %zu\n", residentInFreshBlock());
    std::printf("again %zu\n", residentInFreshBlock());
    std::printf("pages %zu\n", BLOCK_BYTES / pageSize());
    return 0;
}

int probeRefused()
{
    keepFreedHeapMemory();
    rlimit limit{};
    getrlimit(RLIMIT_AS, &limit);
    const rlimit lowered{addressSpaceBytes() + LIMIT_ROOM, limit.rlim_max};
    if (setrlimit(RLIMIT_AS, &lowered) != 0) {
        std::fprintf(stderr, "cannot lower the address-space limit: %s\n", std::strerror(errno));
        return 1;
    }
    const bool prefaulted = prefaultHeap(REFUSED_BYTES);
    setrlimit(RLIMIT_AS, &limit);
    std::printf("refused %d\n", prefaulted ? 0 : 1);

    // Reserved first, so that the list does not sit above the pieces at the top of the heap.
    std::vector<void*> pieces;
    pieces.reserve(FREED_BYTES / FREED_PIECE_BYTES);
    for (std::size_t taken = 0; taken < FREED_BYTES; taken += FREED_PIECE_BYTES) {
        pieces.push_back(std::malloc(FREED_PIECE_BYTES));
    }
    std::printf("held %zu\n", mallinfo2().arena);
    for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) {
        std::free(*piece);
    }
    std::printf("after %zu\n", mallinfo2().arena);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "prefault") == 0) {
        return probePrefault();
    }
    if (argc == 2 && std::strcmp(argv[1], "refused") == 0) {
        return probeRefused();
    }
    std::fprintf(stderr, "usage: heap_probe prefault|refused\n");
    return 2;
}
