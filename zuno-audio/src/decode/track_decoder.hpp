#pragma once
// One open track: its container reader and codec decoder, the sample chain's state and the
// packet counters. Opened, stepped and moved on the decode thread only.
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "chain/track_chain.hpp"
#include "decode/packet_step.hpp"
#include "dsp/replaygain.hpp"
#include "zuno/audio/error.hpp"
#include "zuno/audio/track_spec.hpp"

namespace zuno::audio::decode {

class TrackReader;  // the FFmpeg container reader with its codec decoder

struct TrackDecoder {
    TrackDecoder();
    TrackDecoder(TrackDecoder&&) noexcept;
    TrackDecoder& operator=(TrackDecoder&&) noexcept;
    ~TrackDecoder();

    dsp::ReplayGainValues replay_gain;
    std::uint8_t auto_gain_flag = 0;
    chain::TrackChain chain;
    std::unique_ptr<TrackReader> reader;
    std::uint64_t load_id = 0;
    double range_start_s = 0.0;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> time_base;
    std::uint32_t container_track_id = 0;
    std::uint32_t source_rate = 0;
    PacketCounters counters;
    bool end_reported = false;
};

struct OpenedTrack {
    TrackDecoder decoder;
    std::uint64_t duration_ms = 0;
};

// Checks and opens the file, recognises the container by its data, chooses the first track
// with a supported codec, creates its decoder and prepares the sample chain; for a range,
// moves accurately to its start.
std::expected<OpenedTrack, AudioError> open_track_decoder(std::uint32_t device_rate,
                                                          std::uint8_t quality,
                                                          const dsp::ReplayGainSettings& gain,
                                                          const TrackSpec& spec,
                                                          std::uint64_t load_id);

enum class SeekOutcome : std::uint8_t { Done, Failed, Panicked };
struct SeekResult {
    SeekOutcome outcome = SeekOutcome::Done;
    std::string message;  // the panic's text
};

// Moves to `target_s` seconds from the start of the file, sample-accurately.
SeekResult seek_track_decoder(TrackDecoder& track, double target_s);

// One production step of the track into `chunk`.
std::expected<void, AudioError> decode_track_chunk(TrackDecoder& track, std::vector<float>& chunk);

// WARN "skipped undecodable packets" with `skipped` when the track skipped any.
void log_skipped_packets(const TrackDecoder& track);

}  // namespace zuno::audio::decode
