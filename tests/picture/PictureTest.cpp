// The frame at fixed day times in the lit view and every debug view, against reference pictures
// made from a known-good build. SABLEWICK_UPDATE_PICTURES=1 writes the references instead.
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "tests/picture/PinnedScene.h"

namespace {

// A pixel differs when one of its channels is further than this from the reference's; a picture
// differs when more than the share of its pixels do.
constexpr int PIXEL_TOLERANCE = 8;
constexpr double DIFFERING_SHARE = 0.01;

const char* const VIEW_NAMES[] = {
    "lit", "albedo", "normals", "positions", "occlusion", "shadows", "point-lights", "sky"};

struct DayTime {
    const char* name;
    // Ticks since the clock started.
    int ms;
};

void PrintTo(const DayTime& day, std::ostream* out)
{
    *out << day.name << " (" << day.ms << " ms of ticks)";
}

const std::string REFERENCE_FOLDER = SABLEWICK_SOURCE_DIR "/tests/fixtures/pictures/";
const std::string DIFFERENCE_FOLDER = SABLEWICK_TEST_BIN_DIR "/picture-differences/";

bool updating()
{
    const char* value = std::getenv("SABLEWICK_UPDATE_PICTURES");
    return value != nullptr && std::string(value) == "1";
}

// Compares the frame with its reference; a failure leaves the frame and a map of the differing
// pixels beside the test binary.
void expectPicture(const Picture& frame, const std::string& name)
{
    const std::string reference = REFERENCE_FOLDER + name + ".png";
    if (updating()) {
        ASSERT_TRUE(frame.save(reference)) << reference;
        return;
    }
    const Picture expected = Picture::load(reference);
    ASSERT_GT(expected.width, 0) << "no reference picture " << reference;
    const PictureDifference difference = compare(frame, expected, PIXEL_TOLERANCE);
    if (difference.differingShare > DIFFERING_SHARE) {
        std::filesystem::create_directories(DIFFERENCE_FOLDER);
        frame.save(DIFFERENCE_FOLDER + name + ".png");
        difference.map.save(DIFFERENCE_FOLDER + name + "-differences.png");
    }
    EXPECT_LE(difference.differingShare, DIFFERING_SHARE)
        << name << ": " << difference.differingShare * 100.0 << " % of the pixels differ by more than "
        << PIXEL_TOLERANCE << " (largest " << difference.largestChannelDifference << "); frame and map in "
        << DIFFERENCE_FOLDER;
}

class PictureTest : public ::testing::TestWithParam<DayTime> {};

TEST_P(PictureTest, EveryViewMatchesItsReference)
{
    PinnedScene& scene = PinnedScene::instance();
    scene.setTickTime(GetParam().ms);
    for (int view = 0; view < 8; ++view) {
        expectPicture(scene.frame(view), std::string(GetParam().name) + "-" + VIEW_NAMES[view]);
    }
}

INSTANTIATE_TEST_SUITE_P(DayTimes, PictureTest,
    ::testing::Values(DayTime{"midday", 2500}, DayTime{"lowSun", 12500}, DayTime{"night", 30000}),
    [](const ::testing::TestParamInfo<DayTime>& day) { return std::string(day.param.name); });

} // namespace
