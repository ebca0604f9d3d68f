// The staged show run whole on an X server of its own: what it prints, what it draws, how it
// answers the keys and the mouse, and how it ends.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/FrameWatch.h"
#include "tests/support/Screenshot.h"
#include "tests/support/StagedProgram.h"

using namespace std::chrono_literals;

namespace {

// The show ends by itself this long after its window opens.
constexpr auto SHOW_LENGTH = 77s;
// Captures while waiting for a frame.
constexpr auto CAPTURE_PAUSE = 250ms;

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        result.push_back(line);
    }
    return result;
}

class ShowTest : public ::testing::Test {
protected:
    using Clock = std::chrono::steady_clock;

    void SetUp() override { start(); }

    // A new run of the show, once its first frames are on the screen. However long the start-up
    // takes, the checks begin after it.
    void start()
    {
        show = std::make_unique<StagedProgram>();
        ASSERT_FALSE(show->display().name().empty()) << "no X server";
        ASSERT_TRUE(show->waitForWindow(60s)) << show->process().errors();
        // The timed exit is queued as the window opens.
        const Clock::time_point opened = Clock::now();
        showEnds_ = opened + SHOW_LENGTH;
        // Start-up (programs, textures, the three 8192 x 8192 depth maps) takes seconds before
        // the first frame reaches the screen; the window is black until then.
        while (show->process().running() && Screenshot::capture(show->display().name()).meanBrightness() < 1.0) {
            std::this_thread::sleep_for(CAPTURE_PAUSE);
        }
        ASSERT_TRUE(show->process().running())
            << "the show ended before its first frame, "
            << std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - opened).count()
            << " s after its window opened\n"
            << show->process().errors();
        // The text starts at the right edge with the first frame and moves a unit per 3 s; its
        // place is taken as each frame ends, so a frame shown after 2 s shows it on the screen.
        std::this_thread::sleep_for(2s);
        // Two frames, as an input check waits for: the first measure of what a check takes.
        const Clock::time_point before = Clock::now();
        ASSERT_TRUE(waitForFrames(2));
        longestCheck_ = std::max(longestCheck_, Clock::now() - before);
        checksInRun_ = 0;
    }

    // Ends this run and starts another unless `checks` more input checks fit, twice over, in what
    // is left of its 77 s; judged by the longest check so far. Each run makes one check at least.
    // Gives whether it restarted: the pictures taken so far are then of the run before.
    bool makeRoomFor(int checks)
    {
        if (checksInRun_ == 0 || Clock::now() + 2 * checks * longestCheck_ < showEnds_) {
            return false;
        }
        endWithEscape();
        start();
        return true;
    }

    Screenshot shot(const std::string& name)
    {
        Screenshot picture = Screenshot::capture(show->display().name());
        EXPECT_FALSE(picture.empty()) << "the screenshot " << name << " failed";
        const std::string folder = SABLEWICK_TEST_BIN_DIR "/e2e-shots";
        std::filesystem::create_directories(folder);
        picture.save(folder + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" + name + ".png");
        return picture;
    }

    // Waits for count new frames for as long as the show runs; whether they came.
    bool waitForFrames(int count)
    {
        const FrameWatch result = watchFrames([this] { return Screenshot::capture(show->display().name()); },
            [this] { return show->process().running(); }, count, CAPTURE_PAUSE);
        EXPECT_NE(result, FrameWatch::CaptureFailed) << "a screenshot failed";
        EXPECT_NE(result, FrameWatch::Ended) << "the show ended before " << count << " frames showed";
        return result == FrameWatch::Seen;
    }

    // Input takes effect at the poll that ends the frame in progress and shows in the frame after
    // it. The check began at `began`, when the input was sent.
    Screenshot afterInput(Clock::time_point began, const std::string& name)
    {
        waitForFrames(2);
        // The show ends by itself after 77 s; a picture of the empty screen would prove nothing.
        EXPECT_TRUE(show->process().running()) << "the show ended before " << name << " was checked";
        Screenshot picture = shot(name);
        longestCheck_ = std::max(longestCheck_, Clock::now() - began);
        ++checksInRun_;
        return picture;
    }

    Screenshot afterKey(const std::string& key, const std::string& name)
    {
        const Clock::time_point began = Clock::now();
        EXPECT_EQ(show->xdotool("key " + key), 0);
        return afterInput(began, name);
    }

    void endWithEscape()
    {
        ASSERT_EQ(show->xdotool("key Escape"), 0);
        const std::optional<int> status = show->process().wait(SABLEWICK_SANITIZED ? 30s : 10s);
        ASSERT_TRUE(status.has_value()) << "signal " << show->process().signal() << "\n" << show->process().errors();
        // A sanitizer's report ends the show with another status.
        EXPECT_EQ(*status, 0) << show->process().errors();
    }

    std::unique_ptr<StagedProgram> show;

private:
    Clock::time_point showEnds_;
    Clock::duration longestCheck_ = Clock::duration::zero();
    int checksInRun_ = 0;
};

// Day, dusk or night: the sky boxes lean to blue and are never black.
bool isSky(const Pixel& p) { return p.b >= p.r && p.b > 8; }
bool isWater(const Pixel& p) { return p.b > 50 && p.b >= p.r + 15; }
bool isGreen(const Pixel& p) { return p.g > 40 && p.g >= p.r + 5 && p.g >= p.b + 5; }
bool isFire(const Pixel& p) { return p.r > 200 && p.g > 60 && p.g < 215 && p.b < 120 && p.r >= p.g + 40; }
bool isText(const Pixel& p) { return p.r > 215 && p.g > 215 && p.b > 215; }
// The share of the picture that the fire billboards of the first view take at least.
constexpr double FIRE_SHARE = 0.0002;

} // namespace

TEST_F(ShowTest, PrintsItsStartupLinesAndNoErrors)
{
    endWithEscape();
    const std::vector<std::string> out = lines(show->process().output());
    std::size_t at = 0;
    ASSERT_GE(out.size(), 19u) << show->process().output();
    EXPECT_EQ(out[at++], "Working directory: " + StagedProgram::binDirectory());
    for (const char* prefix : {"OpenGL: ", "GLSL: ", "Vendor: "}) {
        EXPECT_EQ(out[at++].rfind(prefix, 0), 0u) << prefix;
    }
    const std::regex mipmap(R"(model/src/texture/Texture\.cpp:\d+ _decodeTexture\(\): Something involving mipmaps generated an error, and we are going to ignore it\.)");
    for (int face = 0; face < 12; ++face) {
        EXPECT_TRUE(std::regex_match(out[at++], mipmap)) << "sky-box face " << face << ": " << out[at - 1];
    }
    // Without a sound device the audio system's own line; nothing else from the music.
    if (out[at].rfind("Cannot create the audio system", 0) == 0 || out[at].rfind("Cannot initialise the audio system", 0) == 0) {
        ++at;
    }
    ASSERT_LE(at + 3, out.size()) << show->process().output();
    EXPECT_EQ(out[at++], "Terrain2 Index Count:    67500");
    EXPECT_EQ(out[at++], "Terrain2 Triangle Count: 22500");
    EXPECT_EQ(out[at++], "Terrain2 Vertex Count:   11476");
    EXPECT_EQ(at, out.size()) << "unexpected lines:\n" << show->process().output();
    for (const std::string& line : lines(show->process().errors())) {
        EXPECT_EQ(line.rfind("ALSA lib ", 0), 0u) << "standard error: " << line;
    }
}

// The day and the scroll clock run in real time, so what the first frames show depends on how
// long the start took: the checks hold from noon to night.
TEST_F(ShowTest, FirstFramesShowTheLitLandscapeFiresTextAndTheSky)
{
    const Screenshot first = shot("first");
    ASSERT_FALSE(first.empty());
    EXPECT_GT(first.meanBrightness(), 10.0) << "not black";
    EXPECT_GT(first.brightnessSpread(), 8.0) << "not uniform";
    const int w = first.width();
    const int h = first.height();
    EXPECT_GT(first.share(0, 0, w, h, isGreen) + first.share(0, 0, w, h, isWater), 0.01) << "lit ground, trees or water";
    EXPECT_GT(first.share(0, 0, w, h, isFire), FIRE_SHARE) << "fire billboards";
    EXPECT_GT(first.share(0, h / 2, w, h, isText), 0.0005) << "greeting text in the lower half";

    // The camera starts facing a hill; five above the trees the sky fills the top of the picture.
    const Screenshot above = afterKey("q", "follow");
    EXPECT_GT(above.share(0, 0, w, h / 5, isSky), 0.5) << "sky";
    EXPECT_GT(above.share(0, 0, w, h, isFire) + above.share(0, 0, w, h, isGreen), 0.0) << "landscape below the sky";
    endWithEscape();
}

// Each view must reach the screen, and a slow machine draws a frame every few seconds: the keys
// are shared among as many runs of the show as it takes for each run to end its checks within
// its 77 s, however long its start took.
TEST_F(ShowTest, DigitKeysShowTheDebugViewsAndOneReturnsToTheLitView)
{
    int run = 0;
    Screenshot lit = shot("lit");
    std::vector<Screenshot> views;
    for (int key = 2; key <= 8; ++key) {
        // Key 8 and the return to the lit view after it go in one run.
        bool restarted = false;
        ASSERT_NO_FATAL_FAILURE(restarted = makeRoomFor(key == 8 ? 2 : 1));
        if (restarted) {
            lit = shot("lit-run" + std::to_string(++run));
        }
        views.push_back(afterKey(std::to_string(key), "view" + std::to_string(key)));
        EXPECT_GT(views.back().differenceFrom(lit), 6.0) << "key " << key;
    }
    for (std::size_t a = 0; a < views.size(); ++a) {
        for (std::size_t b = a + 1; b < views.size(); ++b) {
            // At night several views are mostly dark, so the pairs differ less than each does from the lit one.
            EXPECT_GT(views[a].differenceFrom(views[b]), 1.0) << "keys " << a + 2 << " and " << b + 2;
        }
    }
    // The day runs on while the keys are checked (a slow run meets the night), so the lit view
    // returns in another light: it shows by the fire billboards, which the debug views leave out.
    const Screenshot back = afterKey("1", "lit-again");
    const auto fire = [](const Screenshot& s) { return s.share(0, 0, s.width(), s.height(), isFire); };
    EXPECT_LT(fire(views.back()), FIRE_SHARE) << "key 8 draws no fire";
    EXPECT_GT(fire(back), FIRE_SHARE) << "1 returns to the lit view";
    endWithEscape();
}

// Each change is checked against the picture just before it, so a check that needs a new run
// of the show takes that picture again; Q and G go in one run.
TEST_F(ShowTest, MovementKeysMouseAndFollowChangeTheView)
{
    // The first view holds trees and fires, so the turn shows before W may leave them behind.
    const Screenshot start = shot("start");
    Clock::time_point began = Clock::now();
    for (int step = 0; step < 6; ++step) {
        ASSERT_EQ(show->xdotool("mousemove 200 540"), 0);
        ASSERT_EQ(show->xdotool("mousemove 960 540"), 0);
    }
    Screenshot before = afterInput(began, "mouse");
    EXPECT_GT(before.differenceFrom(start), 4.0) << "the mouse turns the camera";

    bool restarted = false;
    ASSERT_NO_FATAL_FAILURE(restarted = makeRoomFor(1));
    if (restarted) {
        before = shot("before-w");
    }
    began = Clock::now();
    ASSERT_EQ(show->xdotool("keydown w"), 0);
    std::this_thread::sleep_for(2s);
    ASSERT_EQ(show->xdotool("keyup w"), 0);
    const Screenshot moved = afterInput(began, "w");
    EXPECT_GT(moved.differenceFrom(before), 4.0) << "W moves the camera";

    before = moved;
    ASSERT_NO_FATAL_FAILURE(restarted = makeRoomFor(2));
    if (restarted) {
        before = shot("before-q");
    }
    const Screenshot following = afterKey("q", "q");
    EXPECT_GT(following.differenceFrom(before), 4.0) << "Q follows the trees";
    const Screenshot free = afterKey("g", "g");
    EXPECT_GT(free.differenceFrom(following), 4.0) << "G returns to the free camera";
    endWithEscape();
}

TEST_F(ShowTest, EscapeWhileAMovementThreadRunsEndsWithZero)
{
    ASSERT_EQ(show->xdotool("keydown d"), 0);
    std::this_thread::sleep_for(1s);
    const auto pressed = std::chrono::steady_clock::now();
    endWithEscape();
    // Escape is answered at the poll that ends the frame in progress; a frame can take seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - pressed, SABLEWICK_SANITIZED ? 30s : 10s);
    EXPECT_EQ(show->process().errors().find("Sanitizer"), std::string::npos) << show->process().errors();
}

TEST(ShowRunTest, EndsByItselfInTheFirstPassAfterSeventySevenSeconds)
{
    StagedProgram show;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(show.waitForWindow(60s));
    const auto opened = std::chrono::steady_clock::now();
    const std::optional<int> status = show.process().wait(150s);
    const auto ended = std::chrono::steady_clock::now();
    ASSERT_TRUE(status.has_value()) << "signal " << show.process().signal() << "\n" << show.process().errors();
    EXPECT_EQ(*status, 0) << show.process().errors();
    EXPECT_GE(ended - start, 77s);
    // The timed exit is queued once the window is up; a frame or two of the scene may follow it.
    EXPECT_LT(ended - opened, 85s);
    EXPECT_EQ(show.process().errors().find("Sanitizer"), std::string::npos);
}
