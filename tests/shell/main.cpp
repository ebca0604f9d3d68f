#include <optional>

#include <gtest/gtest.h>

#include "app/Window.h"
#include "tests/shell/ShellEnvironment.h"
#include "tests/support/OutputCapture.h"

namespace {

std::string STARTUP_OUTPUT;
// Static storage, so the leak checker sees it held: death tests end the process before TearDown,
// and a Window owns nothing that its destruction at exit would release.
std::optional<Window> SHELL_WINDOW;

class WindowEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        OutputCapture capture;
        static int argc = 1;
        static char name[] = "shell_tests";
        static char* argv[] = {name, nullptr};
        SHELL_WINDOW.emplace(&argc, argv, 1920, 1080);
        STARTUP_OUTPUT = capture.finish();
    }
};

} // namespace

const std::string& windowStartupOutput()
{
    return STARTUP_OUTPUT;
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ::testing::AddGlobalTestEnvironment(new WindowEnvironment);
    return RUN_ALL_TESTS();
}
