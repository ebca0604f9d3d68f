#include <chrono>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/Process.h"

namespace {

constexpr int RUNS = 8;

void endManyTimes(const char* mode, int frames)
{
    for (int run = 0; run < RUNS; ++run) {
        Process probe(SABLEWICK_TEST_BIN_DIR "/exit_probe", {mode, std::to_string(frames)}, {});
        const std::optional<int> status = probe.wait(std::chrono::seconds(60));
        ASSERT_TRUE(status.has_value()) << mode << " run " << run << " ended by signal " << probe.signal();
        ASSERT_EQ(*status, 0) << mode << " run " << run << "\n" << probe.errors();
        ASSERT_EQ(probe.errors(), "") << mode << " run " << run;
    }
}

// The number of frames before the exit; each is a test of its own, so that a sanitized run of
// each stays short.
class ExitSafetyTest : public ::testing::TestWithParam<int> {};

} // namespace

// Both ends of the show exit while the clock threads run their listeners; under the sanitizers
// any thread touching a torn-down object shows up on standard error.
TEST_P(ExitSafetyTest, TimedExitWhileClockThreadsRun) { endManyTimes("timed", GetParam()); }
TEST_P(ExitSafetyTest, EscapeWhileClockThreadsRun) { endManyTimes("escape", GetParam()); }

INSTANTIATE_TEST_SUITE_P(Frames, ExitSafetyTest, ::testing::Range(1, 5),
    [](const ::testing::TestParamInfo<int>& frames) {
        return "After" + std::to_string(frames.param) + (frames.param == 1 ? "Frame" : "Frames");
    });
