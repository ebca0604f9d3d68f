/*
 * Runs the staged program as a child process and checks both ways it ends: Escape exits with
 * status 0 within a second, and the show quits by itself after 77 seconds. Both runs require empty
 * standard error and the fixed start-up lines on standard output.
 */
#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/StagedProgram.h"

using namespace std::chrono_literals;

namespace {

// The lines every start prints, in order, before anything else.
void expectStartupLines(const std::string& out)
{
    const std::string directory = "Working directory: " + StagedProgram::binDirectory() + "\n";
    // An rfind at position 0 matches only at the very start, so the working-directory line must
    // come first.
    ASSERT_EQ(out.rfind(directory, 0), 0u) << out;
    std::size_t at = directory.size();
    for (const char* prefix : {"OpenGL: ", "GLSL: ", "Vendor: "}) {
        // Each prefix must begin the line right after the previous one. The search then skips past
        // that line's newline.
        ASSERT_EQ(out.compare(at, std::string(prefix).size(), prefix), 0) << "expected " << prefix << " at " << at << " in\n" << out;
        at = out.find('\n', at);
        ASSERT_NE(at, std::string::npos);
        ++at;
    }
}

} // namespace

TEST(ProgramTest, StartsThenEscapeEndsItWithZeroWithinASecond)
{
    StagedProgram show;
    ASSERT_FALSE(show.display().name().empty());
    ASSERT_TRUE(show.waitForWindow(60s)) << show.process().errors();
    std::this_thread::sleep_for(1s);

    ASSERT_EQ(show.xdotool("key Escape"), 0);
    // The clock starts after xdotool returns, so only the exit itself is timed.
    const auto pressed = std::chrono::steady_clock::now();
    const std::optional<int> status = show.process().wait(5s);
    const auto took = std::chrono::steady_clock::now() - pressed;
    ASSERT_TRUE(status.has_value()) << "signal " << show.process().signal();
    EXPECT_EQ(*status, 0);
    // Sanitizer run-times take their time over the exit itself.
    const auto limit = SABLEWICK_SANITIZED ? 5s : 1s;
    EXPECT_LT(took, limit) << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
    EXPECT_EQ(show.process().errors(), "");
    // printf output reaches a file when the process exits.
    expectStartupLines(show.process().output());
}

TEST(ProgramTest, EndsByItselfAfterSeventySevenSeconds)
{
    StagedProgram show;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(show.waitForWindow(60s));
    const auto opened = std::chrono::steady_clock::now();
    // The wait of 120 s leaves room past the show's 77 s for a slow last frame.
    const std::optional<int> status = show.process().wait(120s);
    const auto ended = std::chrono::steady_clock::now();
    ASSERT_TRUE(status.has_value()) << "signal " << show.process().signal();
    EXPECT_EQ(*status, 0);
    // The timed exit is queued once the window is up.
    EXPECT_GE(ended - start, 77s);
    EXPECT_LT(ended - opened, 80s);
    EXPECT_EQ(show.process().errors(), "");
    expectStartupLines(show.process().output());
}
