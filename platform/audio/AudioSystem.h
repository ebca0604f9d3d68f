// The music layer: one process-wide mixer that opens file streams and plays them on a channel.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioChannel.h"
#include "platform/audio/AudioMode.h"
#include "platform/audio/AudioResult.h"

class AudioSound;

class AudioSystem {
public:
    // What the layer below sets up once per process. Without a session bus this forks a bus
    // launcher, which write-protects every page the process holds until each is written again,
    // one fault a page: call it before the large allocations.
    static void prepareProcess();
    // Fills system with a new, uninitialised system; SYSTEM_IN_USE while another one exists.
    static AudioResult create(std::unique_ptr<AudioSystem>& system);
    // Stops playback, frees every stream and closes the sound device.
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Opens the sound device. The mixer streams on a single line, so maxChannels must be 1.
    AudioResult init(int maxChannels);
    // Opens path for streaming with AUDIO_MODE_* bits; sound is null on failure. The stream
    // belongs to this system.
    AudioResult createStream(const std::string& path, unsigned mode, AudioSound** sound);
    // Starts sound from its beginning, stopping whatever the channel played before.
    AudioResult playSound(AudioSound* sound, AudioChannel** channel);

    // What the last failed call ran into, in the words of the layer below.
    const std::string& lastError() const { return lastError_; }

private:
    AudioSystem() = default;
    AudioResult fail(AudioResult result, std::string error);
    bool owns(const AudioSound* sound) const;

    bool initialized_ = false;
    std::vector<std::unique_ptr<AudioSound>> sounds_;
    AudioChannel channel_;
    std::string lastError_;
};
