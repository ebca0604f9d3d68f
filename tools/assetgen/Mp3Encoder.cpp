// LAME encoding into memory, with the tag frame written over the space LAME keeps for it.
#include "tools/assetgen/Mp3Encoder.h"

#include <memory>
#include <stdexcept>

#include <lame/lame.h>

namespace {

// Lets the unique_ptr call lame_close on every way out of encodeMp3, including each throw below,
// so the encoder is released whichever step fails.
struct EncoderDeleter {
    void operator()(lame_global_flags* flags) const { lame_close(flags); }
};

}

std::string encodeMp3(const StereoSound& sound, int kilobitsPerSecond)
{
    const std::unique_ptr<lame_global_flags, EncoderDeleter> encoder(lame_init());
    if (!encoder) {
        throw std::runtime_error("cannot start LAME");
    }
    lame_t flags = encoder.get();
    lame_set_num_channels(flags, 2);
    lame_set_in_samplerate(flags, sound.sampleRate);
    lame_set_out_samplerate(flags, sound.sampleRate);
    lame_set_mode(flags, JOINT_STEREO);
    lame_set_VBR(flags, vbr_off);
    lame_set_brate(flags, kilobitsPerSecond);
    lame_set_quality(flags, 2);
    lame_set_bWriteVbrTag(flags, 1);
    // The Info tag frame is on and the automatic ID3 tag is off, so the stream starts with the
    // frame LAME keeps for the tag. The replace at offset 0 below depends on that.
    lame_set_write_id3tag_automatic(flags, 0);
    if (lame_init_params(flags) < 0) {
        throw std::runtime_error("LAME refuses the encoding parameters");
    }

    const int frames = static_cast<int>(sound.frameCount());
    // LAME's own bound for the worst case: 1.25 x the samples plus 7200 bytes.
    std::vector<unsigned char> buffer(static_cast<std::size_t>(frames) * 5 / 4 + 7200);
    // The interleaved call takes the count per channel (frames, not samples). Its input parameter
    // is a non-const short*, hence the const_cast.
    const int encoded = lame_encode_buffer_interleaved(flags, const_cast<short*>(sound.samples.data()), frames,
        buffer.data(), static_cast<int>(buffer.size()));
    if (encoded < 0) {
        throw std::runtime_error("LAME cannot encode the sound");
    }
    // The flush writes into the unused rest of the same buffer, right after the encoded bytes, so
    // the size bound must cover both parts.
    const int flushed = lame_encode_flush(flags, buffer.data() + encoded, static_cast<int>(buffer.size()) - encoded);
    if (flushed < 0) {
        throw std::runtime_error("LAME cannot finish the sound");
    }
    // Copied out before the buffer is reused as scratch space for the tag frame.
    std::string mp3(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(encoded + flushed));

    // Asked for only after the flush, once the whole stream has been encoded.
    const std::size_t tagSize = lame_get_lametag_frame(flags, buffer.data(), buffer.size());
    // Zero means there is no tag, and a larger size would run past the stream in the replace
    // below.
    if (tagSize == 0 || tagSize > mp3.size()) {
        throw std::runtime_error("LAME wrote no tag frame");
    }
    // The replacement has the same length as what it replaces, so the stream keeps its size.
    mp3.replace(0, tagSize, reinterpret_cast<const char*>(buffer.data()), tagSize);
    return mp3;
}
