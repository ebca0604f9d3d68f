// The show's background music: one track streamed in a loop, started once and never touched again.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioResult.h"
#include "platform/audio/AudioSystem.h"

// The opened stream and the channel that plays it; both belong to the audio system.
struct MusicTrack {
    AudioSound* sound = nullptr;     // null while no stream is open
    AudioChannel* channel = nullptr; // null until playback starts

    // Plays the stream at full volume; the result of the last call made.
    AudioResult play(AudioSystem* system);
};

// Opens path as a looping stream into track.sound.
AudioResult openMusicStream(AudioSystem* system, const std::string& path, MusicTrack& track);

class MusicPlayer {
public:
    // Creates and initialises the audio system and opens the track, reporting failures on the
    // standard output stream; without a sound device or the file the show stays silent.
    MusicPlayer();
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // Starts the track when a stream is open; otherwise does nothing.
    void play();
    // Closes the audio system with the stream and channel it holds.
    void release();

    const AudioSystem* system() const { return system_.get(); }
    const MusicTrack& track() const { return track_; }

private:
    std::unique_ptr<AudioSystem> system_;
    MusicTrack track_;
};
