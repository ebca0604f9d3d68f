/*
 * Passes the channel's volume to SDL_mixer's one music line, and asks that line whether music is
 * playing.
 */
#include "platform/audio/AudioChannel.h"

#include <cmath>

#include <SDL_mixer.h>

AudioResult AudioChannel::setVolume(float volume)
{
    // NaN fails both comparisons.
    if (!(volume >= 0.0f && volume <= 1.0f)) {
        return AudioResult::INVALID_PARAM;
    }
    volume_ = volume;
    Mix_VolumeMusic(static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
    return AudioResult::OK;
}

bool AudioChannel::isPlaying() const
{
    return sound_ != nullptr && Mix_PlayingMusic() != 0;
}
