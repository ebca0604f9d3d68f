// MP3 encoding of 16-bit stereo sound through LAME.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct StereoSound {
    int sampleRate = 0;
    // Left and right samples, interleaved.
    std::vector<std::int16_t> samples;

    std::size_t frameCount() const { return samples.size() / 2; }
};

// Constant bit rate, joint stereo, with the encoder-delay tag in the first frame so that
// decoders that read it play the sound gaplessly. Throws std::runtime_error on failure.
std::string encodeMp3(const StereoSound& sound, int kilobitsPerSecond);
