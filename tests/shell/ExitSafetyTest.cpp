#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/Process.h"

namespace {

void endManyTimes(const char* mode)
{
    for (int run = 0; run < 30; ++run) {
        const std::string frames = std::to_string(1 + run % 4);
        Process probe(SABLEWICK_TEST_BIN_DIR "/exit_probe", {mode, frames}, {});
        const std::optional<int> status = probe.wait(std::chrono::seconds(60));
        ASSERT_TRUE(status.has_value()) << mode << " run " << run << " ended by signal " << probe.signal();
        ASSERT_EQ(*status, 0) << mode << " run " << run;
        ASSERT_EQ(probe.errors(), "") << mode << " run " << run;
    }
}

} // namespace

// Both ends of the show exit while the clock threads run their listeners; under the sanitizers
// any thread touching a torn-down object shows up on standard error.
TEST(ExitSafetyTest, TimedExitWhileClockThreadsRun) { endManyTimes("timed"); }
TEST(ExitSafetyTest, EscapeWhileClockThreadsRun) { endManyTimes("escape"); }
