/*
 * Tests AudioSystem on SDL_mixer with SDL's dummy audio driver, which SDL_AUDIODRIVER selects for
 * each fixture's lifetime. The fixture creates the one system allowed at a time in SetUp. Tests
 * then initialise it with one channel, open MP3 streams that encodeMp3Tone writes into a temporary
 * folder, and play them. What reached the mixer is read back from SDL_mixer itself through
 * Mix_QuerySpec, Mix_VolumeMusic and a post-mix hook. The device tests run without the fixture:
 * one tries drivers that cannot open, and one runs a separate probe process and parses its
 * page-fault report.
 */
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "platform/audio/AudioSystem.h"
#include "tests/support/EnvironmentVariable.h"
#include "tests/support/Mp3Fixture.h"
#include "tests/support/Process.h"
#include "tests/support/TempDirectory.h"

namespace {

class AudioSystemTest : public ::testing::Test {
protected:
    // A second create fails with SYSTEM_IN_USE while one exists, so each test's system must be
    // destroyed with its fixture before the next SetUp.
    void SetUp() override { ASSERT_EQ(AudioSystem::create(system_), AudioResult::OK); }

    void initialise() { ASSERT_EQ(system_->init(1), AudioResult::OK) << system_->lastError(); }

    // Plays a 0.2 s tone opened with mode and reports whether it is still heard once the mixer has
    // mixed a second of output since the start, or the tone has stopped before: a second of the
    // stream's own time, however slowly a busy machine runs the mixer's thread.
    bool stillPlayingAfterASecondOfOutput(unsigned mode)
    {
        AudioSound* sound = nullptr;
        EXPECT_EQ(system_->createStream(dir_.write("tone.mp3", encodeMp3Tone(0.2)), mode, &sound), AudioResult::OK);
        int frequency = 0;
        Uint16 format = 0;
        int channels = 0;
        EXPECT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
        // Bytes of output per second, e.g. 44100 Hz, 2 channels and 16-bit samples give 44100 * 2
        // * 16 / 8 = 176400 bytes.
        const long secondOfOutput = static_cast<long>(frequency) * channels * SDL_AUDIO_BITSIZE(format) / 8;
        std::atomic<long> mixedBytes{0};
        // The hook runs on the mixer's thread after each mix and adds that chunk's length. The
        // counter is atomic because the test thread reads it, and the lambda captures nothing so
        // that it converts to the plain function pointer SDL_mixer takes.
        Mix_SetPostMix([](void* mixed, Uint8*, int bytes) { static_cast<std::atomic<long>*>(mixed)->fetch_add(bytes); },
            &mixedBytes);
        AudioChannel* channel = nullptr;
        EXPECT_EQ(system_->playSound(sound, &channel), AudioResult::OK);
        EXPECT_NE(channel, nullptr);
        EXPECT_TRUE(channel->isPlaying());
        // A 0.2 s tone that loops is still playing when a second has been mixed; one that does not
        // loop ends first and ends the wait.
        while (channel->isPlaying() && mixedBytes.load() < secondOfOutput) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const bool playing = channel->isPlaying();
        // Taken off under the mixer's lock: no later mix reaches the counter.
        Mix_SetPostMix(nullptr, nullptr);
        return playing;
    }

    // Declared before system_, so the driver variable is set before the system exists and restored
    // only after it is destroyed.
    EnvironmentVariable driver_{"SDL_AUDIODRIVER", "dummy"};
    TempDirectory dir_;
    std::unique_ptr<AudioSystem> system_;
};

} // namespace

TEST_F(AudioSystemTest, StreamsNeedOneInitialisationWithOneChannel)
{
    // Preset to a non-null value so the check below shows that a failed createStream clears it.
    AudioSound* sound = reinterpret_cast<AudioSound*>(this);
    EXPECT_EQ(system_->createStream(dir_.write("tone.mp3", encodeMp3Tone(0.1)), AUDIO_MODE_LOOP_NORMAL, &sound),
              AudioResult::NOT_INITIALIZED);
    EXPECT_EQ(sound, nullptr);
    // Only one channel is accepted, on either side of it.
    EXPECT_EQ(system_->init(0), AudioResult::INVALID_PARAM);
    EXPECT_EQ(system_->init(2), AudioResult::INVALID_PARAM);
    initialise();
    EXPECT_EQ(system_->init(1), AudioResult::ALREADY_INITIALIZED);
}

TEST_F(AudioSystemTest, OnlyOneSystemExistsAtATime)
{
    std::unique_ptr<AudioSystem> second;
    EXPECT_EQ(AudioSystem::create(second), AudioResult::SYSTEM_IN_USE);
    EXPECT_EQ(second, nullptr);
    system_.reset();
    EXPECT_EQ(AudioSystem::create(second), AudioResult::OK);
    EXPECT_NE(second, nullptr);
}

TEST_F(AudioSystemTest, OpeningTellsAMissingFileFromOtherFailures)
{
    initialise();
    // Makes folder.mp3 a directory, for the case that opens a directory by a sound file's name.
    std::filesystem::create_directories(dir_.file("folder.mp3/inside"));
    struct Case {
        const char* name;
        std::string path;
        unsigned mode;
        AudioResult expected;
    };
    // The entries are built in order, so tone.mp3 is written by the first before the later ones
    // address it or a path beneath it.
    const Case cases[] = {
        {"mp3", dir_.write("tone.mp3", encodeMp3Tone(0.1)), AUDIO_MODE_LOOP_NORMAL | AUDIO_MODE_3D, AudioResult::OK},
        {"missing file", dir_.file("absent.mp3"), AUDIO_MODE_LOOP_NORMAL, AudioResult::FILE_NOT_FOUND},
        {"missing folder", dir_.path() + "/absent/tone.mp3", AUDIO_MODE_LOOP_NORMAL, AudioResult::FILE_NOT_FOUND},
        {"under a file", dir_.path() + "/tone.mp3/x.mp3", AUDIO_MODE_LOOP_NORMAL, AudioResult::FILE_NOT_FOUND},
        {"text", dir_.write("notes.mp3", "not a sound at all\n"), AUDIO_MODE_LOOP_NORMAL,
         AudioResult::FORMAT_UNSUPPORTED},
        {"empty", dir_.write("empty.mp3", ""), AUDIO_MODE_LOOP_NORMAL, AudioResult::FORMAT_UNSUPPORTED},
        {"folder", dir_.file("folder.mp3"), AUDIO_MODE_LOOP_NORMAL, AudioResult::FORMAT_UNSUPPORTED},
        {"unknown mode bit", dir_.file("tone.mp3"), AUDIO_MODE_LOOP_NORMAL | 0x4, AudioResult::INVALID_PARAM},
        {"both loop modes", dir_.file("tone.mp3"), AUDIO_MODE_LOOP_NORMAL | AUDIO_MODE_LOOP_OFF,
         AudioResult::INVALID_PARAM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioSound* sound = nullptr;
        EXPECT_EQ(system_->createStream(c.path, c.mode, &sound), c.expected) << system_->lastError();
        // A sound is handed back exactly when the call succeeds.
        EXPECT_EQ(sound != nullptr, c.expected == AudioResult::OK);
        if (c.expected != AudioResult::OK) {
            EXPECT_FALSE(system_->lastError().empty());
        }
    }
}

TEST_F(AudioSystemTest, LoopingStreamStartsAgainAtItsEnd)
{
    initialise();
    EXPECT_TRUE(stillPlayingAfterASecondOfOutput(AUDIO_MODE_LOOP_NORMAL | AUDIO_MODE_3D));
    EXPECT_FALSE(stillPlayingAfterASecondOfOutput(AUDIO_MODE_LOOP_OFF));
}

TEST_F(AudioSystemTest, PlaysOnlyItsOwnStreams)
{
    initialise();
    // Preset to a non-null value so the test sees playSound clear it on a null sound.
    AudioChannel* channel = reinterpret_cast<AudioChannel*>(this);
    EXPECT_EQ(system_->playSound(nullptr, &channel), AudioResult::INVALID_PARAM);
    EXPECT_EQ(channel, nullptr);
    // A pointer that no createStream returned is refused rather than played.
    AudioSound* foreign = reinterpret_cast<AudioSound*>(this);
    EXPECT_EQ(system_->playSound(foreign, &channel), AudioResult::INVALID_PARAM);
}

TEST_F(AudioSystemTest, ChannelVolumeReachesTheMixer)
{
    initialise();
    AudioSound* sound = nullptr;
    ASSERT_EQ(system_->createStream(dir_.write("tone.mp3", encodeMp3Tone(0.5)), AUDIO_MODE_LOOP_NORMAL, &sound),
              AudioResult::OK);
    AudioChannel* channel = nullptr;
    ASSERT_EQ(system_->playSound(sound, &channel), AudioResult::OK);
    EXPECT_EQ(channel->sound(), sound);

    EXPECT_EQ(channel->setVolume(0.5f), AudioResult::OK);
    // A volume of 0.5 maps to half of MIX_MAX_VOLUME; passing -1 only reads the music volume.
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
    EXPECT_EQ(channel->setVolume(1.0f), AudioResult::OK);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
    // Values below 0, above 1 and NaN are refused, and the checks after the loop show that the
    // last accepted volume stays in place.
    for (float bad : {-0.1f, 1.5f, std::nanf("")}) {
        EXPECT_EQ(channel->setVolume(bad), AudioResult::INVALID_PARAM) << bad;
    }
    EXPECT_EQ(channel->volume(), 1.0f);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
}

TEST(AudioSystemDeviceTest, InitialisationFailsCleanlyWithoutASoundDevice)
{
    struct Case {
        const char* driver;
        const char* diskFile;
    };
    // One driver SDL does not know, and the disk driver writing to a file in a folder that does
    // not exist.
    const Case cases[] = {{"no-such-driver", ""}, {"disk", "/nonexistent-folder/audio.raw"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver);
        EnvironmentVariable driver("SDL_AUDIODRIVER", c.driver);
        EnvironmentVariable file("SDL_DISKAUDIOFILE", c.diskFile);
        std::unique_ptr<AudioSystem> system;
        ASSERT_EQ(AudioSystem::create(system), AudioResult::OK);
        EXPECT_EQ(system->init(1), AudioResult::OUTPUT_FAILED);
        EXPECT_FALSE(system->lastError().empty());
        // A failed initialisation leaves nothing open: a retry fails the same way.
        EXPECT_EQ(system->init(1), AudioResult::OUTPUT_FAILED);
        // The audio subsystem is not left initialised after a failure.
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    }
}

namespace {

struct ProbeFaults {
    // -1 stays when the probe's report cannot be parsed.
    long faults = -1;
    long pages = 0;
};

// The probe's count in a process of its own, where no earlier SDL initialisation and no session
// bus of the caller's decide what opening the device does.
ProbeFaults faultsRewritingAfterTheDeviceOpened(const char* mode)
{
    // Runs the probe with the mode as its only argument and no extra environment.
    Process probe(SABLEWICK_TEST_BIN_DIR "/audio_device_probe", {mode}, {});
    const std::optional<int> status = probe.wait();
    EXPECT_EQ(status, 0) << probe.errors();
    ProbeFaults counted;
    // Both counts must be read from the probe's output for the figures to be used.
    EXPECT_EQ(std::sscanf(probe.output().c_str(), "%ld of %ld pages faulted", &counted.faults, &counted.pages), 2)
        << probe.output();
    return counted;
}

} // namespace

// The show allocates its render targets before it opens the sound device. Any fork in opening
// it would leave those pages write-protected, and the first frame would fault on every page.
TEST(AudioSystemDeviceTest, OpeningTheDeviceAfterTheProcessSetUpLeavesWrittenMemoryWritable)
{
    const ProbeFaults unprepared = faultsRewritingAfterTheDeviceOpened("unprepared");
    // If fewer than half the pages fault without the set-up, this machine never shows the faults
    // the set-up guards against, so there is nothing to compare.
    if (unprepared.faults < unprepared.pages / 2) {
        GTEST_SKIP() << "opening the sound device forks nothing on this machine: " << unprepared.faults << " of "
                     << unprepared.pages << " pages faulted without the set-up";
    }
    const ProbeFaults prepared = faultsRewritingAfterTheDeviceOpened("prepared");
    // With the set-up, fewer than one page in sixteen may fault: of 4096 pages, under 256.
    EXPECT_LT(prepared.faults, prepared.pages / 16) << "of " << prepared.pages << " pages";
}
