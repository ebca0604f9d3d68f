// Counts the page faults of rewriting memory written before the sound device opened:
// `audio_device_probe prepared|unprepared`, prints "<faults> of <pages> pages faulted". The
// process has no session bus and names a display, the state in which the bus library forks a
// launcher while SDL opens the device; a fork then write-protects every page the process holds,
// unless the audio layer's process set-up ran before the memory was written.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/audio/AudioSystem.h"

namespace {

constexpr std::size_t BYTES = std::size_t{64} << 20;

long threadMinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 || (std::strcmp(argv[1], "prepared") != 0 && std::strcmp(argv[1], "unprepared") != 0)) {
        std::fprintf(stderr, "usage: audio_device_probe prepared|unprepared\n");
        return 2;
    }
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    // No server answers on this display, so whatever launcher the fork runs starts no bus.
    setenv("DISPLAY", ":9999", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    if (std::strcmp(argv[1], "prepared") == 0) {
        AudioSystem::prepareProcess();
    }
    std::vector<char> block(BYTES, 1);
    std::unique_ptr<AudioSystem> system;
    if (AudioSystem::create(system) != AudioResult::OK || system->init(1) != AudioResult::OK) {
        std::fprintf(stderr, "the dummy sound device did not open: %s\n", system ? system->lastError().c_str() : "");
        return 1;
    }
    const long before = threadMinorFaults();
    std::memset(block.data(), 2, block.size());
    const long faults = threadMinorFaults() - before;
    std::printf("%ld of %zu pages faulted\n", faults, BYTES / static_cast<std::size_t>(sysconf(_SC_PAGESIZE)));
    return 0;
}
