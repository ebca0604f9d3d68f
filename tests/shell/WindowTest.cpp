/*
 * Checks the open shell window: what its startup printed, the GL context and state it set up, the
 * timed exit it scheduled, and how onKey, onCursorPos and onGlfwError dispatch or report. The
 * input tests call the GLFW callbacks directly with made-up events and read back what Recorder's
 * listeners saw. Recorder registers its listeners once per process and empties its vectors on each
 * instance() call, so a test sees only its own events. Escape and the timed exit end the process,
 * so they run as death tests in a child.
 */
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gl/GlLoader.h"
#include <GLFW/glfw3.h>

#include "app/Listeners.h"
#include "app/MainLoop.h"
#include "app/MasterClock.h"
#include "app/Window.h"
#include "tests/shell/ShellEnvironment.h"
#include "tests/support/OutputCapture.h"

namespace {

// KeyCall defines equality so that whole vectors of calls can be compared with EXPECT_EQ.
struct KeyCall {
    int key, scancode, mods;
    bool operator==(const KeyCall& o) const { return key == o.key && scancode == o.scancode && mods == o.mods; }
};

// The lists are append-only for the whole process, so one recorder is registered once.
struct Recorder {
    std::vector<KeyCall> presses;
    std::vector<KeyCall> releases;
    std::vector<std::pair<double, double>> moves;
    // This holds the cursor position read from inside the listener. It shows whether the cursor
    // was still where the event put it while the listeners ran.
    std::vector<std::pair<double, double>> cursorSeenBeforeReset;

    static Recorder& instance()
    {
        // The lambda runs only on the first call, so each listener is added exactly once.
        static Recorder* recorder = [] {
            auto* r = new Recorder;
            addKeyPressListener([r](int k, int s, int m) { r->presses.push_back({k, s, m}); });
            addKeyReleaseListener([r](int k, int s, int m) { r->releases.push_back({k, s, m}); });
            addMouseMoveListener([r](double x, double y) {
                r->moves.emplace_back(x, y);
                double cx = 0;
                double cy = 0;
                glfwGetCursorPos(WINDOW, &cx, &cy);
                r->cursorSeenBeforeReset.emplace_back(cx, cy);
            });
            return r;
        }();
        *recorder = Recorder{};
        return *recorder;
    }
};

} // namespace

TEST(WindowTest, StartupPrintsDirectoryAndVersionStringsOnly)
{
    const std::string expectedStart = "Working directory: " + std::filesystem::current_path().string() + "\nOpenGL: ";
    const std::string& out = windowStartupOutput();
    // rfind with a start position of 0 matches only at the beginning, so this checks that the
    // output starts with expectedStart.
    ASSERT_EQ(out.rfind(expectedStart, 0), 0u) << out;
    const std::size_t glsl = out.find("\nGLSL: ");
    const std::size_t vendor = out.find("\nVendor: ");
    ASSERT_NE(glsl, std::string::npos);
    ASSERT_NE(vendor, std::string::npos);
    EXPECT_LT(glsl, vendor);
    EXPECT_EQ(out.back(), '\n');
    // The vendor line must be the last one: the first newline after it is the final character.
    EXPECT_EQ(out.find('\n', vendor + 1), out.size() - 1) << "a line after the vendor: " << out;
    EXPECT_EQ(out.find("failed to initialize OpenGL"), std::string::npos);
    EXPECT_EQ(out.find("not supported"), std::string::npos);
}

TEST(WindowTest, ContextAndStateAreReady)
{
    EXPECT_NE(WINDOW, nullptr);
    EXPECT_EQ(glfwGetCurrentContext(), WINDOW);
    // major * 10 + minor of at least 43 requires a context of version 4.3 or later.
    EXPECT_GE(glfwGetWindowAttrib(WINDOW, GLFW_CONTEXT_VERSION_MAJOR) * 10 + glfwGetWindowAttrib(WINDOW, GLFW_CONTEXT_VERSION_MINOR), 43);
    EXPECT_EQ(glfwGetWindowAttrib(WINDOW, GLFW_OPENGL_PROFILE), GLFW_OPENGL_CORE_PROFILE);
    EXPECT_EQ(glfwGetInputMode(WINDOW, GLFW_CURSOR), GLFW_CURSOR_HIDDEN);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    GLint func = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &func);
    EXPECT_EQ(func, GL_LESS);
    EXPECT_EQ(MasterClock::instance()->ratePeriodMs(), 16);
    ASSERT_FALSE(TIMED_EVENTS->empty());
    const std::uint64_t due = TIMED_EVENTS->top().timeMs;
    // The exit is due DEMO_DURATION_MS after it was scheduled. The lower bound assumes it was
    // scheduled less than 60 s before this check.
    EXPECT_GT(due, static_cast<std::uint64_t>(nowMs()) + DEMO_DURATION_MS - 60000);
    EXPECT_LE(due, static_cast<std::uint64_t>(nowMs()) + DEMO_DURATION_MS);
    EXPECT_EQ(TIMED_EVENTS->top().callback, &onTimedExit);
}

TEST(WindowTest, KeyPressRepeatReleaseDispatchKeyAndTwoZeros)
{
    Recorder& r = Recorder::instance();
    onKey(WINDOW, GLFW_KEY_W, 25, GLFW_PRESS, GLFW_MOD_SHIFT | GLFW_MOD_CONTROL);
    onKey(WINDOW, GLFW_KEY_W, 25, GLFW_REPEAT, 0);
    onKey(WINDOW, GLFW_KEY_W, 25, GLFW_REPEAT, 0);
    onKey(WINDOW, GLFW_KEY_W, 25, GLFW_RELEASE, GLFW_MOD_ALT);
    onKey(WINDOW, GLFW_KEY_UNKNOWN, 140, GLFW_PRESS, 0);
    // Listeners receive only the key, with the scancode and mods passed as 0. Repeats reach no
    // listener. GLFW_KEY_UNKNOWN, which is -1, still reaches them.
    const std::vector<KeyCall> presses = {{GLFW_KEY_W, 0, 0}, {-1, 0, 0}};
    const std::vector<KeyCall> releases = {{GLFW_KEY_W, 0, 0}};
    EXPECT_EQ(r.presses, presses);
    EXPECT_EQ(r.releases, releases);
}

TEST(WindowTest, CursorListenersSeeThePositionThenTheCursorIsCentred)
{
    Recorder& r = Recorder::instance();
    // GLFW moves the cursor of a focused window only; without a window manager nobody else gives focus.
    glfwFocusWindow(WINDOW);
    glfwPollEvents();
    ASSERT_TRUE(glfwGetWindowAttrib(WINDOW, GLFW_FOCUSED));
    glfwSetCursorPos(WINDOW, 100.0, 200.0);
    // The callback is called directly with the position just set. The listener must see 100, 200
    // before the cursor is moved back to the centre.
    onCursorPos(WINDOW, 100.0, 200.0);
    ASSERT_EQ(r.moves.size(), 1u);
    EXPECT_EQ(r.moves[0], std::make_pair(100.0, 200.0));
    EXPECT_EQ(r.cursorSeenBeforeReset[0], std::make_pair(100.0, 200.0));
    double x = 0;
    double y = 0;
    glfwGetCursorPos(WINDOW, &x, &y);
    EXPECT_EQ(x, CURSOR_CENTRE_X);
    EXPECT_EQ(y, CURSOR_CENTRE_Y);
}

TEST(WindowDeathTest, EscapeReachesNoListenerAndExitsWithZero)
{
    // In the child, Escape must end the process with code 0 before any listener runs or onKey
    // returns. Both would write to standard error, which must stay empty.
    EXPECT_EXIT(
        {
            addKeyPressListener([](int, int, int) { std::fputs("listener reached", stderr); });
            onKey(WINDOW, GLFW_KEY_ESCAPE, 9, GLFW_PRESS, 0);
            std::fputs("returned from onKey", stderr);
        },
        ::testing::ExitedWithCode(0), "^$");
}

TEST(WindowDeathTest, TimedExitEndsTheProcessWithZero)
{
    EXPECT_EXIT(onTimedExit(), ::testing::ExitedWithCode(0), "^$");
}

TEST(GlfwErrorTest, WritesUpperCaseHexWithLetterUThenABlankLine)
{
    OutputCapture capture(2);
    // 65546 is 0x1000A. The code is written in upper-case hex with a trailing u, and the
    // description is followed by a blank line.
    onGlfwError(65546, "The requested format is not available");
    EXPECT_EQ(capture.finish(), "GLFW [0x1000Au] The requested format is not available\n\n");
}

TEST(GlfwErrorTest, CutsALongReportAt1023Characters)
{
    const std::string description(1100, 'd');
    OutputCapture capture(2);
    onGlfwError(0x10001, description.c_str());
    // A report longer than the limit keeps its first 1023 characters and ends with a single
    // newline, not the two of a short report.
    const std::string expected = ("GLFW [0x10001u] " + description).substr(0, 1023) + "\n";
    EXPECT_EQ(capture.finish(), expected);
}
