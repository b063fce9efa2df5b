/*
 * Feeds a decoding chain from a vector of samples, so tests need no file or codec. Each
 * next_packet call hands out the next slice and advances the position until the end is reported,
 * and run_to_end drives a chain over such a source and gathers its output. The channel count and
 * packet size must not be zero.
 */
#pragma once
// A packet source over in-memory interleaved float audio, cut into packets of a fixed size.
#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "chain/packet_source.hpp"
#include "chain/sample_chain.hpp"

namespace zuno::audio::testing {

class SyntheticSource : public chain::PacketSource {
  public:
    SyntheticSource(std::vector<float> interleaved, std::uint32_t channels,
                    std::size_t packet_frames, std::uint32_t channel_mask = 0)
        : samples_(std::move(interleaved))
        , channels_(channels)
        , packet_frames_(packet_frames)
        , mask_(channel_mask) {}

    std::expected<chain::PacketStep, AudioError> next_packet() override {
        if (throw_next_) {
            throw std::runtime_error("decoder exploded");
        }
        const std::size_t total = samples_.size() / channels_;
        if (pos_ >= total) {
            return chain::PacketStep{chain::PacketStepKind::EndOfStream, {}};
        }
        // The last packet may be short: 10 frames in packets of 4 come out as 4, 4 and 2.
        const std::size_t n = std::min(packet_frames_, total - pos_);
        plane_ = samples_.data() + pos_ * channels_;
        pos_ += n;
        chain::DecodedBuffer b;
        b.format = chain::SampleFormat::F32;
        b.planar = false;
        b.channels = channels_;
        b.frames = n;
        b.channel_mask = mask_;
        // The span points at the plane_ member, not at a local, so it outlives this call. The next
        // audio packet overwrites it.
        b.planes = std::span<const void* const>(&plane_, 1);
        return chain::PacketStep{chain::PacketStepKind::Audio, b};
    }

    void throw_on_next() { throw_next_ = true; }
    void set_mask(std::uint32_t mask) { mask_ = mask; }

  private:
    std::vector<float> samples_;
    std::uint32_t channels_;
    std::size_t packet_frames_;
    std::uint32_t mask_;
    std::size_t pos_ = 0;
    const void* plane_ = nullptr;
    bool throw_next_ = false;
};

// Runs the chain to the end of the stream and returns every output sample.
inline std::vector<float> run_to_end(chain::TrackChain& chain, chain::PacketSource& source) {
    std::vector<float> all;
    std::vector<float> chunk;
    // The guard ends the loop if the chain never does. An error also ends it, and the caller then
    // gets only the samples from before it.
    for (int guard = 0; guard < 1000000 && !chain.ended; ++guard) {
        auto r = chain::decode_chunk_guarded(chain, source, chunk);
        if (!r) {
            break;
        }
        all.insert(all.end(), chunk.begin(), chunk.end());
    }
    return all;
}

}  // namespace zuno::audio::testing
