/*
 * Builds a mono sine wave as 16-bit samples and encodes it in memory with LAME at 64 kbit/s,
 * returning the MP3 bytes as a string.
 */
#include "tests/support/Mp3Fixture.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include <lame/lame.h>

std::string encodeMp3Tone(double seconds, double frequency)
{
    constexpr int rate = 44100;
    // The length is truncated to whole samples: 0.5 seconds gives 22050.
    const int count = static_cast<int>(seconds * rate);
    std::vector<short> pcm(count);
    for (int i = 0; i < count; ++i) {
        // An amplitude of 8000 stays well inside the 16-bit range of -32768 to 32767.
        pcm[i] = static_cast<short>(8000.0 * std::sin(2.0 * M_PI * frequency * i / rate));
    }

    lame_t lame = lame_init();
    lame_set_in_samplerate(lame, rate);
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, 64);
    lame_set_quality(lame, 7);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        throw std::runtime_error("LAME rejected its parameters");
    }
    // LAME's worst case: 1.25 x samples + 7200 bytes.
    std::vector<unsigned char> mp3(count + count / 4 + 7200);
    // With one channel set, the same buffer is passed for the left and the right input.
    const int body = lame_encode_buffer(lame, pcm.data(), pcm.data(), count, mp3.data(), static_cast<int>(mp3.size()));
    // Flushing writes the frames LAME still holds after the body; it is skipped once the body has
    // failed.
    const int tail = body < 0 ? body : lame_encode_flush(lame, mp3.data() + body, static_cast<int>(mp3.size()) - body);
    lame_close(lame);
    if (body < 0 || tail < 0) {
        throw std::runtime_error("LAME failed to encode");
    }
    return std::string(reinterpret_cast<const char*>(mp3.data()), body + tail);
}
