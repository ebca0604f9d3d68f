// A stream opened by an AudioSystem: decoded from its file while it plays.
#pragma once

#include <SDL_mixer.h>

#include "platform/audio/AudioMode.h"

class AudioSound {
public:
    AudioSound(Mix_Music* music, unsigned mode) : music_(music), mode_(mode) {}
    ~AudioSound() { Mix_FreeMusic(music_); }
    AudioSound(const AudioSound&) = delete;
    AudioSound& operator=(const AudioSound&) = delete;

    Mix_Music* music() const { return music_; }
    bool loops() const { return (mode_ & AUDIO_MODE_LOOP_NORMAL) != 0; }

private:
    Mix_Music* music_;
    unsigned mode_;
};
