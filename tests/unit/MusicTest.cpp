/*
 * Checks the synthesised beach theme and the MP3 made from it. The rendered sound must last whole
 * bars, between 20 and 30 seconds. Its last frame must step to its first no further than the
 * 95th-percentile step between neighbouring frames in each channel. Decoding the written file
 * through SDL_mixer must give an MP3 of the same duration and exactly the same number of frames.
 */
#include <algorithm>
#include <cstdlib>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "tests/support/TempDirectory.h"
#include "tools/assetgen/Music.h"

namespace {

TEST(BeachThemeTest, LastsWholeBarsAndItsLastFrameLeadsIntoItsFirst)
{
    const StereoSound sound = renderBeachTheme();
    ASSERT_EQ(sound.sampleRate, MUSIC_SAMPLE_RATE);
    ASSERT_EQ(sound.frameCount(), static_cast<std::size_t>(MUSIC_FRAMES));
    EXPECT_EQ(MUSIC_FRAMES % (MUSIC_FRAMES_PER_BEAT * MUSIC_BEATS_PER_BAR), 0);
    const double seconds = static_cast<double>(MUSIC_FRAMES) / MUSIC_SAMPLE_RATE;
    EXPECT_GE(seconds, 20.0);
    EXPECT_LE(seconds, 30.0);

    const std::size_t frames = sound.frameCount();
    for (std::size_t channel = 0; channel < 2; ++channel) {
        // The samples are interleaved stereo: frame f of a channel sits at index 2 * f + channel.
        auto sample = [&](std::size_t frame) { return static_cast<int>(sound.samples[2 * frame + channel]); };
        std::vector<int> steps;
        for (std::size_t i = 0; i + 1 < frames; ++i) {
            steps.push_back(std::abs(sample(i + 1) - sample(i)));
        }
        // nth_element puts the 95th-percentile step at that index without a full sort; with 1,000
        // steps the index is 950.
        std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 95 / 100), steps.end());
        const int usualStep = steps[steps.size() * 95 / 100];
        // Notes that ring past the end go on at the start, so looping makes no click.
        EXPECT_LE(std::abs(sample(0) - sample(frames - 1)), usualStep) << "channel " << channel;
    }
}

TEST(BeachThemeTest, Mp3DecodesGaplesslyToTheWholeLoop)
{
    TempDirectory folder;
    writeMusic(folder.path() + "/");
    const std::string path = folder.path() + "/BeachTheme.mp3";

    // Set before SDL_Init so the test needs no sound device.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    // The device is opened at the theme's rate in stereo 16-bit, so the chunk is converted to that
    // same layout and its byte length maps directly to frames.
    ASSERT_EQ(Mix_OpenAudio(MUSIC_SAMPLE_RATE, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();

    Mix_Music* music = Mix_LoadMUS(path.c_str());
    ASSERT_NE(music, nullptr) << Mix_GetError();
    EXPECT_EQ(Mix_GetMusicType(music), MUS_MP3);
    EXPECT_NEAR(Mix_MusicDuration(music), static_cast<double>(MUSIC_FRAMES) / MUSIC_SAMPLE_RATE, 0.001);
    Mix_FreeMusic(music);

    // The encoder delay and padding are skipped by the tag: exactly the synthesised frames.
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    // alen counts bytes: frames times 2 channels times 2 bytes per Sint16, so 1,000 frames would
    // give 4,000 bytes.
    EXPECT_EQ(chunk->alen, static_cast<Uint32>(MUSIC_FRAMES) * 2 * sizeof(Sint16));
    Mix_FreeChunk(chunk);

    // Audio is closed and SDL quit in the reverse order of opening.
    Mix_CloseAudio();
    SDL_Quit();
}

}
