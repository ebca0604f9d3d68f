/*
 * Starts the staged program from its bin directory as a child Process on a VirtualDisplay of its
 * own, then checks for its window and drives it with xdotool on that display.
 */
#include "tests/support/StagedProgram.h"

StagedProgram::StagedProgram(std::vector<std::string> environment)
{
    // display_ is built before process_ as a member, so the server exists before the program
    // starts and sees its DISPLAY.
    environment.push_back(display_.environment());
    process_ = std::make_unique<Process>(binDirectory() + "/sablewick", std::vector<std::string>{},
        Process::Options{binDirectory(), environment});
}

std::string StagedProgram::binDirectory()
{
    return SABLEWICK_STAGE_DIR "/bin";
}

bool StagedProgram::waitForWindow(std::chrono::seconds timeout)
{
    // xdotool search with --sync blocks until the window appears; timeout bounds that wait and
    // makes the status nonzero when time runs out.
    const std::string command = "timeout " + std::to_string(timeout.count()) + " env " + display_.environment()
        + " xdotool search --sync --name '^Sablewick$' >/dev/null 2>&1";
    return runCommand(command).status == 0;
}

int StagedProgram::xdotool(const std::string& arguments)
{
    return runCommand("env " + display_.environment() + " xdotool " + arguments + " 2>&1").status;
}
