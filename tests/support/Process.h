// Runs a program as a child process with its output in files, for tests of whole programs.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

class Process {
public:
    struct Options {
        std::string workingDirectory;
        // "NAME=value" entries added to (or replacing in) the parent's environment.
        std::vector<std::string> environment;
    };

    Process(const std::string& program, const std::vector<std::string>& arguments, const Options& options);
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // The exit status once the process has ended by itself within the timeout; nullopt on a
    // signal or a timeout (the process is then killed).
    std::optional<int> wait(std::chrono::milliseconds timeout);
    // The same, however long the process takes to end.
    std::optional<int> wait();
    bool running();
    // Waits until standard output contains the text, or the timeout passes.
    bool waitForOutput(const std::string& text, std::chrono::milliseconds timeout);
    std::string output() const;
    std::string errors() const;
    int signal() const { return signal_; }

private:
    void reap(int options);

    pid_t pid_ = -1;
    std::string outputPath_;
    std::string errorPath_;
    bool finished_ = false;
    int status_ = -1;
    int signal_ = 0;
};

// An X server in memory of its own (1920x1080x24), so that tests do not share input focus.
class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N", or empty when the server did not start.
    const std::string& name() const { return name_; }
    std::string environment() const { return "DISPLAY=" + name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

// Runs a shell command line to its end and returns its exit status and standard output.
struct CommandResult {
    int status;
    std::string output;
};
CommandResult runCommand(const std::string& commandLine);

std::string readFile(const std::string& path);
