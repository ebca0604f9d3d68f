#include <gtest/gtest.h>

#include "app/Window.h"
#include "tests/shell/ShellEnvironment.h"
#include "tests/support/OutputCapture.h"

namespace {

std::string STARTUP_OUTPUT;
// A process-wide pointer, as the scene keeps its camera: death tests end the process before TearDown.
Window* SHELL_WINDOW = nullptr;

class WindowEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        OutputCapture capture;
        static int argc = 1;
        static char name[] = "shell_tests";
        static char* argv[] = {name, nullptr};
        SHELL_WINDOW = new Window(&argc, argv, 1920, 1080);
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
