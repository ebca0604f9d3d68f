/*
 * Starts a program with fork and execv, sending its standard output and error to two temporary
 * files that output() and errors() reread on each call. The child's end is collected through
 * reap(), which running(), both wait() forms and the destructor share; once finished_ is set, the
 * exit code or signal is kept and waitpid is not called again. A child still running at
 * destruction is killed and reaped, and its files are removed. VirtualDisplay starts an Xvfb
 * server and learns its display number through a pipe, and runCommand runs a shell line to its end
 * through popen.
 */
#include "tests/support/Process.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// The file is made by mkstemp and left in place, so the child can open it without O_CREAT and the
// destructor removes it.
std::string temporaryFile(const char* stem)
{
    std::string name = std::string("/tmp/") + stem + "-XXXXXX";
    const int fd = mkstemp(name.data());
    close(fd);
    return name;
}

} // namespace

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Process::Process(const std::string& program, const std::vector<std::string>& arguments, const Options& options)
    : outputPath_(temporaryFile("sablewick-out")), errorPath_(temporaryFile("sablewick-err"))
{
    pid_ = fork();
    // Only the child gets 0 from fork; each failure there ends it with _exit, so that the parent's
    // exit handlers and stdio buffers are not run in it.
    if (pid_ == 0) {
        if (!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0) {
            // 126 marks a working directory that could not be entered, apart from 127 for a failed
            // execv.
            _exit(126);
        }
        for (const std::string& entry : options.environment) {
            // putenv keeps the pointer it is given as part of the environment, so each entry is
            // copied to memory that lasts for the child's life; an entry for an existing name
            // replaces its value.
            putenv(strdup(entry.c_str()));
        }
        // Both files become descriptors 1 and 2 before execv, so everything the program writes
        // lands in them.
        const int out = open(outputPath_.c_str(), O_WRONLY | O_TRUNC);
        const int err = open(errorPath_.c_str(), O_WRONLY | O_TRUNC);
        dup2(out, 1);
        dup2(err, 2);
        std::vector<char*> argv;
        // The program path also serves as argv[0]; the list ends with the null that execv needs.
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
}

Process::~Process()
{
    if (pid_ > 0 && !finished_) {
        kill(pid_, SIGKILL);
        reap(0);
    }
    unlink(outputPath_.c_str());
    unlink(errorPath_.c_str());
}

void Process::reap(int options)
{
    int status = 0;
    // waitpid returns the pid only once the child has ended; with WNOHANG it returns 0 while the
    // child runs, which leaves finished_ false.
    if (waitpid(pid_, &status, options) == pid_) {
        finished_ = true;
        // A normal exit keeps its code in status_; a killing signal keeps its number in signal_
        // and leaves status_ at -1.
        if (WIFEXITED(status)) {
            status_ = WEXITSTATUS(status);
        } else if (WIFSIGNALED(status)) {
            signal_ = WTERMSIG(status);
        }
    }
}

bool Process::running()
{
    if (!finished_) {
        reap(WNOHANG);
    }
    return !finished_;
}

std::optional<int> Process::wait(std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    // Polls every 5 ms; a child that ends just at the deadline is still caught by the running()
    // check below.
    while (running() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (running()) {
        // Killed and reaped at once, so no zombie remains, later calls see it as finished, and
        // signal() reports SIGKILL.
        kill(pid_, SIGKILL);
        reap(0);
        return std::nullopt;
    }
    // A child ended by a signal has no exit code to give; signal() tells which one it was.
    if (signal_ != 0) {
        return std::nullopt;
    }
    return status_;
}

std::optional<int> Process::wait()
{
    if (!finished_) {
        reap(0);
    }
    if (!finished_ || signal_ != 0) {
        return std::nullopt;
    }
    return status_;
}

bool Process::waitForOutput(const std::string& text, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        // The whole output file is reread on each pass, every 20 ms.
        if (output().find(text) != std::string::npos) {
            return true;
        }
        if (!running()) {
            // The text is looked for once more, because it may have been written between the check
            // above and the exit.
            return output().find(text) != std::string::npos;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

std::string Process::output() const { return readFile(outputPath_); }
std::string Process::errors() const { return readFile(errorPath_); }

VirtualDisplay::VirtualDisplay()
{
    int fds[2];
    // Without a pipe no server is started and name() stays empty.
    if (pipe(fds) != 0) {
        return;
    }
    pid_ = fork();
    if (pid_ == 0) {
        close(fds[0]);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        const std::string fd = std::to_string(fds[1]);
        // With -displayfd, Xvfb picks a free display number and writes it, followed by a newline,
        // to that descriptor once it accepts clients.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
            "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent closes its write end, so the read below meets end of file if the server exits
    // without writing a number.
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(fds[0]);
    if (!number.empty()) {
        name_ = ":" + number;
    }
}

VirtualDisplay::~VirtualDisplay()
{
    if (pid_ > 0) {
        // The server is waited for, so it is gone before the destructor returns.
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

CommandResult runCommand(const std::string& commandLine)
{
    CommandResult result{-1, {}};
    FILE* pipe = popen(commandLine.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        result.output.append(buffer, n);
    }
    // pclose waits for the shell and returns its wait status; a command ended by a signal reports
    // -1, as does a failed popen.
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}
