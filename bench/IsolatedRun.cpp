// Fork, measure in the child, report through a pipe.
#include "bench/IsolatedRun.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The child writes this struct raw into the pipe and the parent reads it back with one read; both
// sides are the same program after fork, so the layout matches. The flags are 0 or 1, and when
// `prepared` is 0 every measured field stays zero.
struct Report {
    int ok;
    int prepared;
    int peakReset;
    std::size_t count;
    double seconds;
    long peakKiB;
    long baseKiB;
    long pageFaults;
};

// The minor page faults of the process so far; the child subtracts two readings taken around the
// step.
long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// A "Name:   1234 kB" line of /proc/self/status, in KiB; -1 when it is missing.
long statusKiB(const char* name)
{
    // std::stol skips the spaces after the colon and stops at " kB", so "VmRSS:   1234 kB" gives
    // 1234; the ':' check keeps a name from matching a longer one that begins with it.
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(name);
    while (std::getline(status, line)) {
        if (line.compare(0, length, name) == 0 && line.size() > length && line[length] == ':') {
            return std::stol(line.substr(length + 1));
        }
    }
    return -1;
}

// "5" resets the peak resident size to the present one (Linux 4.0 on).
bool resetPeak()
{
    // Fails when the file cannot be opened or the byte is not written; the parent then refuses the
    // whole run rather than report a peak that was not reset.
    const int fd = open("/proc/self/clear_refs", O_WRONLY);
    if (fd < 0) {
        return false;
    }
    const bool written = write(fd, "5", 1) == 1;
    close(fd);
    return written;
}

[[noreturn]] void child(int out, const std::function<bool()>& prepare, const std::function<StepOutcome()>& step)
{
    // Pending output is flushed before the redirect so that it still reaches the real standard
    // output.
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
        std::fflush(stdout);
        dup2(null, STDOUT_FILENO);
        close(null);
    }
    Report report{};
    report.prepared = prepare() ? 1 : 0;
    if (report.prepared != 0) {
        // The base is read before the reset, so the peak read afterwards minus this base is the
        // rise the step caused.
        report.baseKiB = statusKiB("VmRSS");
        report.peakReset = resetPeak() ? 1 : 0;
        // The fault count and the clock are read last, right before the step, so that neither the
        // reset nor the status read is counted.
        const long faults = minorFaults();
        const auto start = std::chrono::steady_clock::now();
        const StepOutcome outcome = step();
        report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        report.pageFaults = minorFaults() - faults;
        report.peakKiB = statusKiB("VmHWM");
        report.ok = outcome.ok ? 1 : 0;
        report.count = outcome.count;
    }
    // A short write exits with 1; the parent sees fewer bytes than a Report and gives up.
    const bool sent = write(out, &report, sizeof report) == static_cast<ssize_t>(sizeof report);
    // No destructors or exit handlers: the step's memory goes with the process.
    _exit(sent ? 0 : 1);
}

} // namespace

IsolatedResult runIsolated(const std::function<bool()>& prepare, const std::function<StepOutcome()>& step)
{
    IsolatedResult result;
    int fds[2];
    if (pipe(fds) != 0) {
        result.failure = "no pipe";
        return result;
    }
    // Flushing every stdio buffer before fork keeps buffered text from being written twice, once
    // by each process.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        result.failure = "no fork";
        return result;
    }
    if (pid == 0) {
        close(fds[0]);
        // child never returns, so the parent code below runs only in the parent.
        child(fds[1], prepare, step);
    }
    // With its own write end closed, the parent's read returns 0 instead of blocking when the
    // child dies before writing.
    close(fds[1]);
    Report report{};
    const ssize_t got = read(fds[0], &report, sizeof report);
    close(fds[0]);
    int status = 0;
    // The child is always reaped; its status matters only when the report came up short.
    waitpid(pid, &status, 0);
    if (got != static_cast<ssize_t>(sizeof report)) {
        result.failure = WIFSIGNALED(status) ? "the child died of signal " + std::to_string(WTERMSIG(status))
                                             : "the child sent no report";
        return result;
    }
    if (report.prepared == 0) {
        result.failure = "the child could not prepare the step";
        return result;
    }
    if (report.peakReset == 0) {
        result.failure = "the peak resident size cannot be reset here (/proc/self/clear_refs)";
        return result;
    }
    result.ran = true;
    result.ok = report.ok != 0;
    result.count = report.count;
    result.seconds = report.seconds;
    // For example, a base of 204800 KiB and a peak of 307200 KiB give 100 MB.
    result.peakMegabytes = static_cast<double>(report.peakKiB - report.baseKiB) / 1024.0;
    result.baseMegabytes = static_cast<double>(report.baseKiB) / 1024.0;
    result.pageFaults = report.pageFaults;
    return result;
}
