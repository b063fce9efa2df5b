#pragma once
// The per-track state of the sample chain: layout, staging, converter, gain, skip and range
// counters. The track opener fills it; the decode step works on it.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dsp/downmix.hpp"
#include "dsp/resampler.hpp"
#include "zuno/audio/error.hpp"

namespace zuno::audio::chain {

struct TrackGain {
    float current = 1.0f;
    float target = 1.0f;
    float step = 0.0f;  // 0 = no ramp
    float db = 0.0f;
    float db_high = 0.0f;  // during a ramp the higher of old and new; else equal to db
};

using ResamplerFactory = std::function<std::expected<dsp::Resampler, std::string>(
    const dsp::ResamplerSettings&, std::uint32_t source_rate, std::uint32_t device_rate)>;

struct ChainSetup {
    std::uint32_t source_rate = 44100;
    std::uint32_t device_rate = 44100;
    std::uint8_t quality = 1;
    std::uint32_t channel_mask = 0;                // 0 = none declared: front left and right
    std::uint32_t max_packet_frames = 0;           // 0 = none declared: 4096; capped at 65536
    std::optional<std::uint64_t> expected_frames;  // output frames of the whole file
    float gain_db = 0.0f;
    ResamplerFactory make_resampler;  // empty: our converter
};

struct TrackChain {
    std::uint32_t source_rate = 0;
    std::uint32_t device_rate = 0;

    std::uint32_t channel_mask = 3;
    dsp::DownmixPlan downmix;
    float headroom_db = 0.0f;

    std::optional<dsp::Resampler> resampler;
    std::vector<float> scratch;     // interleaved float conversion of one decoded buffer
    std::vector<float> stage_left;  // frames waiting for the next converter block
    std::vector<float> stage_right;
    std::vector<float> out_left;  // one converter block's output
    std::vector<float> out_right;

    std::uint64_t source_skip_frames = 0;
    std::uint64_t output_discard_frames = 0;
    std::optional<std::uint64_t> expected_frames;
    std::optional<std::uint64_t> range_budget;
    std::uint64_t range_frames_out = 0;
    TrackGain gain;
    std::size_t max_step_samples = 0;
    bool ended = false;
    bool poisoned = false;

    // Since the converter's last reset: real source frames taken in, frames it gave out, the
    // frames dropped at its start, whether that reset was the file's start, and whether the
    // tail was flushed.
    std::uint64_t converter_in = 0;
    std::uint64_t converter_out = 0;
    std::uint64_t converter_lead = 0;
    bool converter_from_file_start = true;
    bool tail_flushed = false;
};

// Builds the chain of a whole file: converter (none at equal rates), downmix plan, headroom,
// buffers and gain, and schedules the drop of the converter's start delay. A converter that
// cannot be built fails with DecoderInit carrying its error.
std::expected<TrackChain, AudioError> make_track_chain(const ChainSetup& setup);

struct RangeStart {
    double seek_target_s = 0.0;
    std::uint64_t discard_frames = 0;
};

// The seek target and output discard for a range starting at `range_start_s`: with a
// converter, a pre-roll of up to 512 source frames plus the converter's delay.
RangeStart plan_range_start(const TrackChain& chain, double range_start_s);

// After the reader moved: staging emptied, converter reset, and its start delay dropped
// again (a fresh converter delays like a new file). Clears the end flags.
void restart_chain_after_seek(TrackChain& chain);

// Replaces the output discard after a range-start seek (it already holds the delay).
void set_range_discard(TrackChain& chain, std::uint64_t discard_frames);

}  // namespace zuno::audio::chain
