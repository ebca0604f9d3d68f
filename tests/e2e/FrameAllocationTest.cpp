// The real scene's frames allocate on the heap only what the scene and its passes allow.
#include <chrono>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "scene/GreetingText.h"
#include "tests/support/Process.h"
#include "tests/support/StagedProgram.h"

using namespace std::chrono_literals;

namespace {

constexpr int WARM_UP_FRAMES = 3;
// A sanitized build allocates as the plain one does and pays seconds for every frame; the plain
// build counts the long run.
constexpr int COUNTED_FRAMES = SABLEWICK_SANITIZED ? 20 : 100;
// The scene's two models (terrain, trees) and six lights.
constexpr long MODEL_LIST_BYTES = 2 * sizeof(void*);
constexpr long LIGHT_COUNT = 6;

// The helper's "allocations ..." lines, read back.
struct AllocationReport {
    int frames = 0;
    std::map<std::string, std::pair<long, long>> perFrame;
    std::map<std::pair<std::string, long>, long> sizes;
    std::map<std::string, long> unlisted;
    // The report's own lines, for failure messages.
    std::string text;

    explicit AllocationReport(const std::string& output)
    {
        std::istringstream lines(output);
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream words(line);
            std::string tag;
            std::string kind;
            words >> tag >> kind;
            if (tag != "allocations") {
                continue;
            }
            text += line + "\n";
            std::string phase;
            if (kind == "frames") {
                words >> frames;
            } else if (kind == "phase") {
                std::string minWord;
                std::string maxWord;
                long fewest = -1;
                long most = -1;
                words >> phase >> minWord >> fewest >> maxWord >> most;
                perFrame[phase] = {fewest, most};
            } else if (kind == "size") {
                long bytes = 0;
                long count = 0;
                words >> phase >> bytes >> count;
                sizes[{phase, bytes}] = count;
            } else if (kind == "unlisted") {
                words >> phase >> unlisted[phase];
            }
        }
    }
};

} // namespace

TEST(FrameAllocationTest, FramesAllocateOnlyWhatTheSceneAllows)
{
    VirtualDisplay display;
    ASSERT_FALSE(display.name().empty());
    Process helper(SABLEWICK_TEST_BIN_DIR "/frame_allocations",
        {std::to_string(WARM_UP_FRAMES), std::to_string(COUNTED_FRAMES)},
        {StagedProgram::binDirectory(), {display.environment()}});
    // A frame takes a fraction of a second on llvmpipe, several on a busy machine.
    const std::optional<int> status = helper.wait(570s);
    ASSERT_TRUE(status.has_value()) << "signal " << helper.signal() << "\n" << helper.errors();
    ASSERT_EQ(*status, 0) << helper.errors();
    const AllocationReport report(helper.output());
    ASSERT_EQ(report.frames, COUNTED_FRAMES) << helper.output();
    const std::string& text = report.text;

    const struct {
        const char* phase;
        long allowed;
        const char* why;
    } budgets[] = {
        {"shadow-callback", (1 + LIGHT_COUNT) + 2,
            "a model-list copy for the directional pass and one per light, and the six cube-face matrices that the "
            "point-shadow draw takes by value for each of the two models"},
        {"per-frame-listeners", 7,
            "texture lookups take their name by value: the terrain's entry and its four ground layers, the trees' "
            "two entries"},
        {"render-callback", 1 + 2,
            "the greeting string and the G-buffer texture lists of the occlusion and lighting draws; the forward "
            "pass looks its textures up once"},
        {"swap-and-poll", 0, "nothing"},
    };
    for (const auto& budget : budgets) {
        SCOPED_TRACE(budget.phase);
        ASSERT_EQ(report.perFrame.count(budget.phase), 1u) << text;
        EXPECT_LE(report.perFrame.at(budget.phase).second, budget.allowed) << "allowed: " << budget.why << "\n" << text;
        EXPECT_EQ(report.unlisted.at(budget.phase), 0) << text;
    }

    // The allocations the scene itself must make show that the count sees the frames at all.
    const auto sizeCount = [&report](const char* phase, long bytes) {
        const auto found = report.sizes.find({phase, bytes});
        return found == report.sizes.end() ? 0 : found->second;
    };
    EXPECT_EQ(sizeCount("shadow-callback", MODEL_LIST_BYTES), (1 + LIGHT_COUNT) * COUNTED_FRAMES) << text;
    EXPECT_EQ(sizeCount("render-callback", static_cast<long>(sizeof GREETING_TEXT)), COUNTED_FRAMES) << text;
}
