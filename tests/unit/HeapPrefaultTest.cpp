// The heap prefault: a large block taken after it finds its pages in memory already; a refused one
// changes nothing for the heap; it faults on as many threads as the process has processors to run
// them on; a sanitizer's allocator is left alone. Each check of the heap itself runs in a process
// of its own, since the prefault changes malloc's settings for the rest of the process.
#include <dlfcn.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/os/HeapRetention.h"
#include "tests/support/Process.h"

namespace {

constexpr std::size_t MIB = 1024 * 1024;

// Whether malloc is the C library's own, which the prefault tunes: not a sanitizer's allocator.
// Asked of the dynamic linker, apart from how the library under test finds out.
bool mallocIsTheCLibrarys()
{
    Dl_info mallocInfo{};
    Dl_info libraryInfo{};
    void* const allocator = dlsym(RTLD_DEFAULT, "malloc");
    void* const libraryOnly = dlsym(RTLD_DEFAULT, "gnu_get_libc_version");
    return allocator != nullptr && libraryOnly != nullptr && dladdr(allocator, &mallocInfo) != 0 &&
           dladdr(libraryOnly, &libraryInfo) != 0 && mallocInfo.dli_fbase == libraryInfo.dli_fbase;
}

// The probe's "name value" lines, run with the environment given.
std::map<std::string, long long> probe(const char* mode, const std::vector<std::string>& environment)
{
    Process heapProbe(SABLEWICK_TEST_BIN_DIR "/heap_probe", {mode}, {"", environment});
    EXPECT_EQ(heapProbe.wait(), 0) << heapProbe.errors();
    std::map<std::string, long long> values;
    std::istringstream lines(heapProbe.output());
    std::string name;
    long long value = 0;
    while (lines >> name >> value) {
        values[name] = value;
    }
    return values;
}

long residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// Puts the calling thread's processor mask back when it goes.
class AffinityScope {
public:
    AffinityScope() { sched_getaffinity(0, sizeof mask_, &mask_); }
    ~AffinityScope() { sched_setaffinity(0, sizeof mask_, &mask_); }
    AffinityScope(const AffinityScope&) = delete;
    AffinityScope& operator=(const AffinityScope&) = delete;

    const cpu_set_t& mask() const { return mask_; }

private:
    cpu_set_t mask_{};
};

} // namespace

TEST(HeapPrefault, NextLargeBlockTakesPagesAlreadyInPlace)
{
    if (!mallocIsTheCLibrarys()) {
        GTEST_SKIP() << "the C library's own heap only";
    }
    struct Case {
        const char* name;
        std::vector<std::string> environment;
    };
    // The heap in huge pages where the kernel gives them on request, as it gives them to every
    // mapping when it is set to "always": the pages in memory are counted the same.
    const Case cases[] = {{"pages as the kernel gives them", {}},
        {"huge pages for the heap", {"GLIBC_TUNABLES=glibc.malloc.hugetlb=1"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, long long> found = probe("prefault", c.environment);
        const long long pages = found["pages"];
        ASSERT_GT(pages, 0);
        // As the process starts, a block this large is mapped afresh: every page faults when written.
        EXPECT_LT(found["fresh"], pages / 10);
        EXPECT_EQ(found["prefaulted"], 1);
        EXPECT_GT(found["taken"], pages * 9 / 10);
        // Taken again, the freed block is still in place.
        EXPECT_GT(found["again"], pages * 9 / 10);
    }
}

TEST(HeapPrefault, ARefusedBlockLeavesTheHeapTrimmingAsBefore)
{
    if (!mallocIsTheCLibrarys()) {
        GTEST_SKIP() << "the C library's own heap only";
    }
    std::map<std::string, long long> found = probe("refused", {});
    EXPECT_EQ(found["refused"], 1);
    // The heap keeps 256 MiB freed at its top and gives the rest of 384 MiB back; a threshold
    // raised for the refused block would have kept all of it.
    EXPECT_GT(found["held"], static_cast<long long>(384 * MIB));
    EXPECT_LT(found["after"], found["held"] - static_cast<long long>(128 * MIB));
}

TEST(HeapPrefault, FaultsOnOneThreadPerProcessorTheProcessMayRunOn)
{
    const AffinityScope scope;
    std::vector<int> allowed;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &scope.mask())) {
            allowed.push_back(cpu);
        }
    }
    ASSERT_FALSE(allowed.empty());
    const int available = static_cast<int>(allowed.size());
    for (const int count : {1, 2, 3, available}) {
        if (count > available) {
            continue;
        }
        SCOPED_TRACE(std::to_string(count) + " processors");
        cpu_set_t first{};
        CPU_ZERO(&first);
        for (int k = 0; k < count; ++k) {
            CPU_SET(allowed[static_cast<std::size_t>(k)], &first);
        }
        ASSERT_EQ(sched_setaffinity(0, sizeof first, &first), 0);
        EXPECT_EQ(prefaultThreadCount(), static_cast<unsigned>(std::min(count, 16)));
    }
}

// Under a sanitizer the block would come from the sanitizer's allocator, which keeps to none of
// malloc's settings: touching it would cost seconds and leave nothing for the render targets.
TEST(HeapPrefault, ASanitizersAllocatorIsLeftAlone)
{
    if (mallocIsTheCLibrarys()) {
        GTEST_SKIP() << "malloc is the C library's own here";
    }
    const long before = residentBytes();
    EXPECT_FALSE(keepFreedHeapMemory());
    EXPECT_FALSE(prefaultHeap(256 * MIB));
    EXPECT_LT(residentBytes() - before, static_cast<long>(32 * MIB));
}
