// The line a playing stream is heard on; belongs to the AudioSystem that plays it.
#pragma once

#include "platform/audio/AudioResult.h"

class AudioSound;

class AudioChannel {
public:
    AudioChannel() = default;
    AudioChannel(const AudioChannel&) = delete;
    AudioChannel& operator=(const AudioChannel&) = delete;

    // volume from 0 (silent) to 1 (as recorded).
    AudioResult setVolume(float volume);
    float volume() const { return volume_; }
    // True while its stream is being heard: a stream that does not loop stops at its end.
    bool isPlaying() const;
    const AudioSound* sound() const { return sound_; }

private:
    friend class AudioSystem;
    void start(const AudioSound* sound) { sound_ = sound; }
    void stop() { sound_ = nullptr; }

    const AudioSound* sound_ = nullptr;
    float volume_ = 1.0f;
};
