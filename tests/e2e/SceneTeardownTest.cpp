// A scene destroyed while its clock runs, as `main` destroys the one on its stack when the loop
// returns: nothing reaches the freed objects afterwards.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/Process.h"
#include "tests/support/StagedProgram.h"

TEST(SceneTeardownTest, ADestroyedSceneLeavesNothingOnTheListsOrTheClock)
{
    VirtualDisplay display;
    ASSERT_FALSE(display.name().empty());
    Process helper(SABLEWICK_TEST_BIN_DIR "/scene_teardown", {}, {StagedProgram::binDirectory(), {display.environment()}});
    // Building the scene takes seconds on llvmpipe, far more on a busy machine under a sanitizer:
    // the helper's end is the event, however long it takes.
    const std::optional<int> status = helper.wait();
    ASSERT_TRUE(status.has_value()) << "signal " << helper.signal() << "\n" << helper.errors();
    EXPECT_EQ(*status, 0) << helper.output() << helper.errors();
    EXPECT_EQ(helper.errors().find("Sanitizer"), std::string::npos) << helper.errors();
}
