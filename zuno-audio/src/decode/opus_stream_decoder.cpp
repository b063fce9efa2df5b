/*
 * Decodes Opus packets through three buffers: libopus writes 16-bit samples to pcm_, scratch_
 * holds them as interleaved floats, and output_ receives gain-scaled planes. Trimming moves no
 * samples; it only sets offset_ and frames_, the window that plane() and output_frames() expose.
 * Each successful decode overwrites the planes from their start, so a caller must use them before
 * the next packet.
 */
#include "decode/opus_stream_decoder.hpp"

#include <opus/opus.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zuno::audio::decode {
namespace {
std::unexpected<OpusError> fail(OpusErrorKind kind, const char* message) {
    return std::unexpected(OpusError{kind, message});
}
}  // namespace

std::expected<std::unique_ptr<OpusStreamDecoder>, OpusError> OpusStreamDecoder::try_new(
    std::span<const std::uint8_t> header, std::uint64_t pre_skip) {
    if (header.empty()) {
        return fail(OpusErrorKind::Unsupported,
                    "opus: the container gave no identification header");
    }
    // Byte 18 is the last one read below, hence the minimum of 19.
    if (header.size() < 19) {
        return fail(OpusErrorKind::Decode, "opus: identification header too short");
    }
    if (std::memcmp(header.data(), "OpusHead", 8) != 0) {
        return fail(OpusErrorKind::Decode, "opus: missing OpusHead");
    }
    const std::uint32_t channels = header[9];
    const std::uint8_t family = header[18];
    if (family != 0 || channels == 0 || channels > 2) {
        return fail(OpusErrorKind::Unsupported, "opus: only mono and stereo files are supported");
    }
    std::unique_ptr<OpusStreamDecoder> d(new OpusStreamDecoder());
    int err = 0;
    d->decoder_ = opus_decoder_create(48000, static_cast<int>(channels), &err);
    // On failure d is destroyed here; its destructor tolerates a null decoder_.
    if (!d->decoder_ || err != OPUS_OK) {
        return fail(OpusErrorKind::Decode, "opus: invalid packet");
    }
    d->channels_ = channels;
    d->header_.assign(header.begin(), header.end());
    d->scratch_.assign(kOpusMaxFrames * channels, 0.0f);
    d->output_.assign(kOpusMaxFrames * channels, 0.0f);
    // The gain is a signed little-endian count of 1/256 dB: bytes 00 FA give -1536, so -6 dB and a
    // factor of about 0.501.
    const auto raw_gain = static_cast<std::int16_t>(header[16] | (header[17] << 8));
    const float gain_db = static_cast<float>(raw_gain) / 256.0f;
    d->gain_ = std::pow(10.0f, gain_db / 20.0f);
    d->pre_skip_ = pre_skip;
    return d;
}

OpusStreamDecoder::~OpusStreamDecoder() {
    if (decoder_) {
        opus_decoder_destroy(decoder_);
    }
}

void OpusStreamDecoder::reset() {
    opus_decoder_ctl(decoder_, OPUS_RESET_STATE);
    frames_ = 0;
    offset_ = 0;
}

std::expected<void, OpusError> OpusStreamDecoder::decode_packet(
    std::span<const std::uint8_t> packet, std::uint64_t timestamp, std::uint64_t trim_start,
    std::uint64_t trim_end) {
    // Cleared first, so a packet that fails exposes no frames from the one before.
    frames_ = 0;
    offset_ = 0;
    if (packet.empty()) {
        return fail(OpusErrorKind::Decode, "opus: empty packet");
    }
    const int len = static_cast<int>(std::min<std::size_t>(packet.size(), 1 << 30));
    const int samples = opus_packet_get_nb_samples(packet.data(), len, 48000);
    // The sign is tested before the cast, since a negative error code would turn into a huge size.
    if (samples < 0 || static_cast<std::size_t>(samples) * channels_ > scratch_.size()) {
        return fail(OpusErrorKind::Decode, "opus: invalid packet");
    }
    const std::size_t needed = static_cast<std::size_t>(samples) * channels_;
    if (pcm_.size() < needed) {
        pcm_.resize(needed, 0);
    }
    const int d = opus_decode(decoder_, packet.data(), len, pcm_.data(), samples, 0);
    if (d < 0) {
        return fail(OpusErrorKind::Decode, "opus: invalid packet");
    }
    if (d == 0 || static_cast<std::size_t>(d) > kOpusMaxFrames) {
        return fail(OpusErrorKind::Decode, "opus: bad packet length");
    }
    const std::size_t frames = static_cast<std::size_t>(d);
    for (std::size_t i = 0; i < frames * channels_; ++i) {
        scratch_[i] = static_cast<float>(pcm_[i]) * (1.0f / 32768.0f);
    }
    for (std::uint32_t c = 0; c < channels_; ++c) {
        float* out = output_.data() + c * kOpusMaxFrames;
        for (std::size_t f = 0; f < frames; ++f) {
            out[f] = scratch_[f * channels_ + c] * gain_;
        }
    }
    frames_ = frames;
    // The end trim comes off first, while the front cut is measured from the packet's start. With
    // 960 frames, timestamp 0, pre-skip 312 and an end trim of 100, 860 remain, offset_ becomes
    // 312 and 548 are left. The larger of pre-skip and trim_start applies, not their sum, so an
    // overlap is not cut twice.
    frames_ -= std::min<std::uint64_t>(trim_end, frames_);
    const std::uint64_t from_pre_skip = pre_skip_ > timestamp ? pre_skip_ - timestamp : 0;
    const std::uint64_t s = std::min<std::uint64_t>(std::max(from_pre_skip, trim_start), frames);
    if (s >= frames_) {
        frames_ = 0;
    } else {
        offset_ = static_cast<std::size_t>(s);
        frames_ -= offset_;
    }
    return {};
}

}  // namespace zuno::audio::decode
