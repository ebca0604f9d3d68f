/*
 * Tests MusicPlayer, which opens its theme when it is constructed, resolving the theme's path
 * against the working directory, and plays it on a looping channel. Each test lays out a temporary
 * folder with a bin/ subfolder and enters bin/. It captures everything printed, then builds a
 * player, because construction already prints any error. The fixture selects SDL's dummy audio
 * driver, so no sound device is needed. Other tests replace that driver to force failures. These
 * tests also check that a second player gets no audio system while the first holds one, and that
 * release frees the system for the next player.
 */
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>

#include <gtest/gtest.h>

#include "platform/audio/AudioChannel.h"
#include "scene/MusicPlayer.h"
#include "tests/support/EnvironmentVariable.h"
#include "tests/support/Mp3Fixture.h"
#include "tests/support/OutputCapture.h"
#include "tests/support/TempDirectory.h"

namespace {

// The whole output when neither file exists: the path below the working directory is named first,
// then the one a level above.
const char* const NOT_FOUND_LINE = "Unable to find \"assets/audio/BeachTheme.mp3\" or \"../assets/audio/BeachTheme.mp3\"\n";
// The whole output for a file that exists but is not audio; unlike the not-found line, it has no
// newline.
const char* const NOT_AUDIO_TEXT = "Error Creating Background Theme";

// NONE leaves the path absent, MP3 writes a 0.3 s tone, and TEXT writes a short line that holds no
// audio.
enum class Content { NONE, MP3, TEXT };

// The program's layout: it runs in bin/, the first path lies under it, the second beside it.
const char* const FIRST_PATH = "bin/assets/audio/BeachTheme.mp3";
// Relative to the root; seen from bin/, it is the ../assets path.
const char* const SECOND_PATH = "assets/audio/BeachTheme.mp3";

// bin/ is always created, even when no file is written, because every test enters it.
void makeLayout(const TempDirectory& root, Content first, Content second)
{
    std::filesystem::create_directories(root.path() + "/bin");
    for (const auto& [path, content] : {std::pair{FIRST_PATH, first}, std::pair{SECOND_PATH, second}}) {
        if (content != Content::NONE) {
            root.write(path, content == Content::MP3 ? encodeMp3Tone(0.3) : std::string("ID4 but no audio\n"));
        }
    }
}

// driver_ is constructed first, so the dummy driver is selected before any player in the test is
// built.
class MusicPlayerTest : public ::testing::Test {
protected:
    std::string binPath() const { return root_.path() + "/bin"; }

    EnvironmentVariable driver_{"SDL_AUDIODRIVER", "dummy"};
    TempDirectory root_;
};

} // namespace

// Each case makes its own folder instead of using root_, so no file from an earlier case is found.
TEST_F(MusicPlayerTest, TriesTheSecondPathOnlyWhenTheFirstIsMissing)
{
    struct Case {
        const char* name;
        Content first;
        Content second;
        const char* output;
        bool open;
    };
    const Case cases[] = {
        // A text file at the second path would fail loudly if it were tried.
        {"first path found", Content::MP3, Content::TEXT, "", true},
        {"only the second path", Content::NONE, Content::MP3, "", true},
        {"neither path", Content::NONE, Content::NONE, NOT_FOUND_LINE, false},
        // Any failure but a missing file is final, even with a good second file.
        {"first is not audio", Content::TEXT, Content::MP3, NOT_AUDIO_TEXT, false},
        {"second is not audio", Content::NONE, Content::TEXT, NOT_AUDIO_TEXT, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDirectory root;
        makeLayout(root, c.first, c.second);
        WorkingDirectory inBin(root.path() + "/bin");
        // The capture starts before the player, because the constructor is what prints.
        OutputCapture out;
        MusicPlayer player;
        EXPECT_EQ(out.finish(), c.output);
        EXPECT_NE(player.system(), nullptr);
        // The track opens at construction, so a sound exists exactly when a file loaded, but there
        // is no channel before play().
        EXPECT_EQ(player.track().sound != nullptr, c.open);
        EXPECT_EQ(player.track().channel, nullptr);
    }
}

TEST_F(MusicPlayerTest, PlaysTheTrackInALoopAtFullVolume)
{
    makeLayout(root_, Content::NONE, Content::MP3);
    WorkingDirectory inBin(binPath());
    OutputCapture out;
    MusicPlayer player;
    player.play();
    const AudioChannel* channel = player.track().channel;
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->sound(), player.track().sound);
    EXPECT_EQ(channel->volume(), 1.0f);
    EXPECT_TRUE(channel->isPlaying());
    // The 0.3 s track is still heard long after its end.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_TRUE(channel->isPlaying());
    EXPECT_EQ(out.finish(), "");
}

TEST_F(MusicPlayerTest, WithoutASoundDeviceTheShowStaysSilent)
{
    makeLayout(root_, Content::NONE, Content::MP3);
    WorkingDirectory inBin(binPath());
    struct Case {
        const char* driver;
        const char* diskFile;
    };
    // An unknown driver name, and the disk driver writing into a folder that does not exist: both
    // make audio initialisation fail.
    const Case cases[] = {{"no-such-driver", ""}, {"disk", "/nonexistent-folder/audio.raw"}};
    const std::string prefix = "Cannot initialise the audio system: ";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver);
        EnvironmentVariable driver("SDL_AUDIODRIVER", c.driver);
        EnvironmentVariable file("SDL_DISKAUDIOFILE", c.diskFile);
        OutputCapture out;
        MusicPlayer player;
        player.play();
        const std::string text = out.finish();
        // rfind from position 0 matches only at the start, so this checks that the text begins
        // with the prefix.
        EXPECT_EQ(text.rfind(prefix, 0), 0u) << text;
        EXPECT_GT(text.size(), prefix.size() + 1) << "the line names the cause";
        // The only newline is the last character, so exactly one line is printed.
        EXPECT_EQ(text.find('\n'), text.size() - 1) << "exactly one line";
        EXPECT_EQ(player.track().sound, nullptr);
        EXPECT_EQ(player.track().channel, nullptr);
    }
}

// The first player keeps its audio system; the second one prints one line, has no system, and its
// play() adds nothing, while the first player's track is unaffected.
TEST_F(MusicPlayerTest, SecondPlayerCannotCreateASystemOfItsOwn)
{
    makeLayout(root_, Content::NONE, Content::MP3);
    WorkingDirectory inBin(binPath());
    MusicPlayer first;
    OutputCapture out;
    MusicPlayer second;
    second.play();
    EXPECT_EQ(out.finish(), "Cannot create the audio system\n");
    EXPECT_EQ(second.system(), nullptr);
    EXPECT_EQ(second.track().sound, nullptr);
    EXPECT_NE(first.track().sound, nullptr);
}

TEST_F(MusicPlayerTest, ReleaseClosesTheSystemAndForgetsTheTrack)
{
    makeLayout(root_, Content::MP3, Content::NONE);
    WorkingDirectory inBin(binPath());
    MusicPlayer player;
    player.play();
    ASSERT_NE(player.track().channel, nullptr);
    player.release();
    EXPECT_EQ(player.system(), nullptr);
    EXPECT_EQ(player.track().sound, nullptr);
    EXPECT_EQ(player.track().channel, nullptr);
    // play and release are called again after release, only to show that they run without a
    // system.
    player.play();
    player.release();

    // The system is gone: the next player gets one and opens the track again.
    OutputCapture out;
    // It opens silently and gets a sound, which a second player cannot do while another holds the
    // system.
    MusicPlayer next;
    EXPECT_EQ(out.finish(), "");
    EXPECT_NE(next.track().sound, nullptr);
}
