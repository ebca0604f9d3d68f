/*
 * Opens and plays the looping background track. The constructor creates the audio system and
 * initialises it. It then opens the stream at MUSIC_PATH, and tries MUSIC_FALLBACK_PATH only when
 * that file is missing. Each failure is printed and ends construction early, leaving the track
 * without a sound. play starts the stream only if one opened, and release clears the track's
 * pointers before destroying the system they belong to.
 */
#include "scene/MusicPlayer.h"

#include <iostream>

#include "platform/audio/AudioChannel.h"
#include "platform/audio/AudioMode.h"

namespace {

// Beside the program first, then in the data folder next to its working directory.
const std::string MUSIC_PATH = "assets/audio/BeachTheme.mp3";
const std::string MUSIC_FALLBACK_PATH = "../assets/audio/BeachTheme.mp3";
// A looping, 3D-positioned stream.
constexpr unsigned MUSIC_MODE = AUDIO_MODE_LOOP_NORMAL | AUDIO_MODE_3D;

} // namespace

AudioResult MusicTrack::play(AudioSystem* system)
{
    // The channel is written through &channel; the volume is set only if playback started, and a
    // failed play returns its own result.
    AudioResult result = system->playSound(sound, &channel);
    if (result == AudioResult::OK) {
        result = channel->setVolume(1.0f);
    }
    return result;
}

AudioResult openMusicStream(AudioSystem* system, const std::string& path, MusicTrack& track)
{
    return system->createStream(path, MUSIC_MODE, &track.sound);
}

MusicPlayer::MusicPlayer()
{
    if (AudioSystem::create(system_) != AudioResult::OK) {
        std::cout << "Cannot create the audio system\n";
        return;
    }
    if (system_->init(1) != AudioResult::OK) {
        std::cout << "Cannot initialise the audio system: " << system_->lastError() << "\n";
        return;
    }
    AudioResult result = openMusicStream(system_.get(), MUSIC_PATH, track_);
    // Only a missing file tries the fallback path; any other error keeps the first result.
    if (result == AudioResult::FILE_NOT_FOUND) {
        result = openMusicStream(system_.get(), MUSIC_FALLBACK_PATH, track_);
    }
    if (result == AudioResult::FILE_NOT_FOUND) {
        std::cout << "Unable to find \"" << MUSIC_PATH << "\" or \"" << MUSIC_FALLBACK_PATH << "\"\n";
    } else if (result != AudioResult::OK) {
        std::cout << "Error Creating Background Theme";
    }
}

void MusicPlayer::play()
{
    // Any failed construction leaves sound null, so this call does nothing when there is no device
    // or file.
    if (track_.sound != nullptr) {
        track_.play(system_.get());
    }
}

void MusicPlayer::release()
{
    // The track's pointers are dropped first so that none outlives the system that owns them;
    // reset then destroys the system.
    track_ = MusicTrack();
    system_.reset();
}
