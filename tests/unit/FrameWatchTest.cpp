// The end-to-end tests' picture helpers: a failed capture never counts as a changed picture.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/FrameWatch.h"
#include "tests/support/Screenshot.h"

namespace {

// A solid grey picture, 2 by 1 pixels unless a size is given.
Screenshot picture(std::uint8_t grey, int width = 2, int height = 1)
{
    return Screenshot(width, height, std::vector<Pixel>(static_cast<std::size_t>(width * height), Pixel{grey, grey, grey}));
}

} // namespace

TEST(ScreenshotTest, DifferenceIsTheMeanChannelDifferenceAndNoneWithoutTwoPicturesOfOneSize)
{
    const Screenshot mixed(2, 1, {Pixel{10, 20, 30}, Pixel{0, 0, 0}});
    // The channel values 10, 20, 30, 0, 0, 0 against all zeros differ by 60 in total over 6
    // channels, which gives a mean of 10.
    EXPECT_DOUBLE_EQ(mixed.differenceFrom(picture(0)), 60.0 / 6.0);
    EXPECT_DOUBLE_EQ(picture(7).differenceFrom(picture(7)), 0.0);
    const struct {
        const char* name;
        Screenshot a;
        Screenshot b;
    } cases[] = {
        {"both empty", Screenshot(), Screenshot()},
        {"this one empty", Screenshot(), picture(9)},
        {"the other empty", picture(9), Screenshot()},
        {"the same pixel count in another shape", picture(9, 2, 1), picture(0, 1, 2)},
        {"another size", picture(9, 2, 1), picture(0, 4, 1)},
    };
    // An empty picture on either side, or a differing width and height even with the same pixel
    // count, gives NaN rather than a number.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double difference = c.a.differenceFrom(c.b);
        EXPECT_TRUE(std::isnan(difference)) << difference;
    }
}

TEST(FrameWatchTest, FramesAreChangedPicturesAndAFailedCaptureOrTheEndStopsTheWait)
{
    const Screenshot none;
    const struct {
        const char* name;
        std::vector<Screenshot> captures;
        int count;
        FrameWatch result;
        std::size_t capturesTaken;
    } cases[] = {
        {"two changes", {picture(1), picture(2), picture(2), picture(3)}, 2, FrameWatch::Seen, 4},
        {"no change until the end", {picture(1), picture(1), picture(1)}, 1, FrameWatch::Ended, 3},
        {"a capture fails between changes", {picture(1), none, picture(2), picture(3)}, 2, FrameWatch::CaptureFailed, 2},
        {"the first capture fails", {none, picture(1), picture(2)}, 1, FrameWatch::CaptureFailed, 1},
        {"the last capture fails", {picture(1), picture(2), none}, 2, FrameWatch::CaptureFailed, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t taken = 0;
        // Hands out the scripted captures in order and counts them in taken, which each case then
        // compares with capturesTaken.
        const auto capture = [&] { return c.captures[taken++]; };
        // The show runs while captures are left.
        const auto running = [&] { return taken < c.captures.size(); };
        // A zero wait keeps the test fast. For "two changes", 1 to 2 is one change, 2 to 2 is none
        // and 2 to 3 is the second, so the count is reached on the fourth capture.
        EXPECT_EQ(watchFrames(capture, running, c.count, std::chrono::milliseconds(0)), c.result);
        EXPECT_EQ(taken, c.capturesTaken);
    }
}
