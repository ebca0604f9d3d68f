// Counts the main thread's heap allocations in the frames of the real scene, phase by phase:
// `frame_allocations <warm-up frames> <counted frames>`, run from the stage's bin folder.
// Prints "allocations ..." lines: per phase the fewest and most per frame, then the sizes.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "app/Listeners.h"
#include "app/MainLoop.h"
#include "scene/SceneManager.h"
#include "tests/support/NewDeleteForms.h"

namespace {

enum Phase { SHADOW_CALLBACK, PER_FRAME_LISTENERS_PHASE, RENDER_CALLBACK, SWAP_AND_POLL, PHASE_COUNT };
const char* const PHASE_NAMES[PHASE_COUNT] = {"shadow-callback", "per-frame-listeners", "render-callback",
    "swap-and-poll"};

constexpr int MAX_FRAMES = 1000;
constexpr int MAX_SIZES = 64;

struct SizeCount {
    std::size_t bytes;
    long count;
};

// Filled from inside operator new, so it allocates nothing and is ready before any constructor
// runs: plain zero-initialised arrays. Written by the main thread only.
struct AllocationLog {
    int frame;
    Phase phase;
    long counts[MAX_FRAMES][PHASE_COUNT];
    SizeCount sizes[PHASE_COUNT][MAX_SIZES];
    // Sizes beyond the table's room are counted but not listed.
    long unlisted[PHASE_COUNT];

    void record(std::size_t bytes)
    {
        ++counts[frame][phase];
        for (SizeCount& entry : sizes[phase]) {
            if (entry.count == 0 || entry.bytes == bytes) {
                entry.bytes = bytes;
                ++entry.count;
                return;
            }
        }
        ++unlisted[phase];
    }
};

AllocationLog LOG;
// Set by the main thread around each counted frame: the clock and movement threads never count.
thread_local bool COUNTING = false;
// Allocations of every other thread while counted frames run, reported apart.
std::atomic<bool> FRAMES_RUNNING{false};
std::atomic<long> OTHER_THREAD_ALLOCATIONS{0};

void noteAllocation(std::size_t bytes)
{
    if (COUNTING) {
        LOG.record(bytes);
    } else if (FRAMES_RUNNING.load(std::memory_order_relaxed)) {
        OTHER_THREAD_ALLOCATIONS.fetch_add(1, std::memory_order_relaxed);
    }
}

// The callbacks wrapped so that each phase of runFrame is told apart.
void markPhases()
{
    const FrameListener shadow = *PRE_FRAME_CALLBACK;
    const FrameListener render = *POST_FRAME_CALLBACK;
    setPreFrameCallback([shadow] {
        LOG.phase = SHADOW_CALLBACK;
        shadow();
        LOG.phase = PER_FRAME_LISTENERS_PHASE;
    });
    setPostFrameCallback([render] {
        LOG.phase = RENDER_CALLBACK;
        render();
        LOG.phase = SWAP_AND_POLL;
    });
}

void printReport(int frames)
{
    std::printf("allocations frames %d\n", frames);
    for (int p = 0; p < PHASE_COUNT; ++p) {
        long fewest = LOG.counts[0][p];
        long most = fewest;
        for (int f = 0; f < frames; ++f) {
            fewest = LOG.counts[f][p] < fewest ? LOG.counts[f][p] : fewest;
            most = LOG.counts[f][p] > most ? LOG.counts[f][p] : most;
        }
        std::printf("allocations phase %s min %ld max %ld\n", PHASE_NAMES[p], fewest, most);
        for (const SizeCount& entry : LOG.sizes[p]) {
            if (entry.count > 0) {
                std::printf("allocations size %s %zu %ld\n", PHASE_NAMES[p], entry.bytes, entry.count);
            }
        }
        std::printf("allocations unlisted %s %ld\n", PHASE_NAMES[p], LOG.unlisted[p]);
    }
    std::printf("allocations other-threads %ld\n", OTHER_THREAD_ALLOCATIONS.load());
}

} // namespace

// Null when there is no room.
void* allocateBlock(std::size_t bytes) noexcept
{
    noteAllocation(bytes);
    return std::malloc(bytes == 0 ? 1 : bytes);
}

void* allocateAlignedBlock(std::size_t bytes, std::align_val_t alignment) noexcept
{
    noteAllocation(bytes);
    void* block = nullptr;
    const std::size_t align = static_cast<std::size_t>(alignment);
    if (posix_memalign(&block, align < sizeof(void*) ? sizeof(void*) : align, bytes == 0 ? 1 : bytes) != 0) {
        return nullptr;
    }
    return block;
}

// Out of line, so that the compiler does not see a block of operator new reach free().
[[gnu::noinline]] void freeBlock(void* block) noexcept
{
    std::free(block);
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: frame_allocations <warm-up frames> <counted frames>\n");
        return 2;
    }
    const int warmUp = std::atoi(argv[1]);
    const int frames = std::atoi(argv[2]);
    if (warmUp < 0 || frames < 1 || frames > MAX_FRAMES) {
        std::fprintf(stderr, "counted frames must lie between 1 and %d\n", MAX_FRAMES);
        return 2;
    }

    // The main loop then returns at once and the constructor comes back with the scene built.
    // The scene is never destroyed, as in the show: the clock threads use it until the exit.
    EXIT_REQUESTED = true;
    new SceneManager(&argc, argv, 1920, 1080, 0.1f, 1000.0f);
    markPhases();

    for (int f = 0; f < warmUp; ++f) {
        runFrame(WINDOW);
    }
    FRAMES_RUNNING = true;
    for (int f = 0; f < frames; ++f) {
        LOG.frame = f;
        LOG.phase = SHADOW_CALLBACK;
        COUNTING = true;
        runFrame(WINDOW);
        COUNTING = false;
    }
    FRAMES_RUNNING = false;
    printReport(frames);
    return 0;
}
