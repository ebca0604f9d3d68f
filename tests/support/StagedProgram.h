// The staged show, run from build/stage/bin on an X server of its own.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/Process.h"

class StagedProgram {
public:
    explicit StagedProgram(std::vector<std::string> environment = {});

    Process& process() { return *process_; }
    const VirtualDisplay& display() const { return display_; }
    static std::string binDirectory();
    // Waits until the window exists on the display.
    bool waitForWindow(std::chrono::seconds timeout);
    // Runs xdotool on the program's display, e.g. "key Escape"; returns its exit status.
    int xdotool(const std::string& arguments);

private:
    VirtualDisplay display_;
    std::unique_ptr<Process> process_;
};
