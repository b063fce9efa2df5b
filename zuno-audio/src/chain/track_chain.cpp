/*
 * Sets up a track's chain and resets its counters when playback moves. make_track_chain builds the
 * converter and sizes the buffers for the start of a file. For a range, plan_range_start gives the
 * seek target and discard; once the reader has moved, restart_chain_after_seek resets the
 * converter, and set_range_discard must come after it, since the restart overwrites the discard.
 */
#include "chain/track_chain.hpp"

#include <algorithm>
#include <cmath>

namespace zuno::audio::chain {
namespace {

constexpr std::uint32_t kDefaultPacketFrames = 4096;
constexpr std::uint32_t kMaxPacketFrames = 65536;

// Multiplying first, in 128 bits, keeps precision; the quotient rounds down and saturates at
// UINT64_MAX. from_rate must not be 0.
std::uint64_t scale_frames(std::uint64_t frames, std::uint32_t to_rate, std::uint32_t from_rate) {
    const unsigned __int128 v = static_cast<unsigned __int128>(frames) * to_rate / from_rate;
    return v > UINT64_MAX ? UINT64_MAX : static_cast<std::uint64_t>(v);
}

}  // namespace

std::expected<TrackChain, AudioError> make_track_chain(const ChainSetup& setup) {
    TrackChain chain;
    chain.source_rate = setup.source_rate;
    chain.device_rate = setup.device_rate;
    chain.expected_frames = setup.expected_frames;

    const std::uint32_t packet_frames = setup.max_packet_frames == 0
                                            ? kDefaultPacketFrames
                                            : std::min(setup.max_packet_frames, kMaxPacketFrames);

    std::size_t converter_max = 0;
    if (setup.source_rate != setup.device_rate) {
        const auto settings = dsp::resampler_settings(setup.quality);
        auto made = setup.make_resampler
                        ? setup.make_resampler(settings, setup.source_rate, setup.device_rate)
                        : dsp::Resampler::create(settings, setup.source_rate, setup.device_rate);
        if (!made) {
            // Playing unconverted would run at the wrong speed and pitch: refuse the track.
            return std::unexpected(audio_errors::DecoderInit{
                SourceError{"resampler", 0, std::move(made.error()), nullptr}});
        }
        chain.resampler.emplace(std::move(*made));
        converter_max = chain.resampler->output_frames_max();
        // Room for one packet on top of kInputFrames already waiting, so staging a packet of the
        // declared size need not reallocate.
        const std::size_t staged = packet_frames + dsp::Resampler::kInputFrames;
        chain.stage_left.reserve(staged);
        chain.stage_right.reserve(staged);
        chain.out_left.assign(converter_max, 0.0f);
        chain.out_right.assign(converter_max, 0.0f);
        // The start of the file is heard at output frame 0, not after the filter's delay.
        chain.output_discard_frames = chain.resampler->delay_output_frames();
        // output_discard_frames counts down as chunks go out; this copy stays put for
        // flush_converter_tail to compute its limit.
        chain.converter_lead = chain.output_discard_frames;
    }

    chain.channel_mask = setup.channel_mask == 0 ? 3u : setup.channel_mask;
    chain.downmix = dsp::downmix_plan(chain.channel_mask);
    chain.headroom_db = dsp::downmix_headroom_db(chain.downmix);

    // One step yields at most one packet's frames converted, one converter block, and at
    // the end of the stream the converter's tail (the last partial block and the delay).
    const std::uint64_t step_frames =
        scale_frames(packet_frames, setup.device_rate, setup.source_rate) + converter_max;
    const std::uint64_t tail_frames = chain.resampler ? 3 * converter_max : 0;
    // At equal rates converter_max is 0, so 4096 packet frames give 2 * 4096 + 2 = 8194 samples.
    chain.max_step_samples = static_cast<std::size_t>(2 * (step_frames + tail_frames) + 2);

    const float linear = static_cast<float>(std::pow(10.0, setup.gain_db / 20.0));
    // current equals target and step is 0, so playback opens at the set gain without a ramp.
    chain.gain = TrackGain{linear, linear, 0.0f, setup.gain_db, setup.gain_db};
    return chain;
}

RangeStart plan_range_start(const TrackChain& chain, double range_start_s) {
    if (!chain.resampler) {
        return RangeStart{range_start_s, 0};
    }
    const double r = chain.resampler->ratio();
    const auto source_frames =
        static_cast<std::uint64_t>(std::max(0.0, range_start_s * chain.source_rate));
    // Near the file's start the pre-roll shrinks to the frames that exist. For a start at 1.0 s
    // from 44100 to 48000 Hz, 512 frames move the target to about 0.98839 s and add 557 output
    // frames to the delay.
    const std::uint64_t preroll = std::min<std::uint64_t>(512, source_frames);
    const auto delay = static_cast<std::uint64_t>(chain.resampler->discard_length() * r * 0.5);
    const std::uint64_t discard =
        delay + scale_frames(preroll, chain.device_rate, chain.source_rate);
    return RangeStart{range_start_s - static_cast<double>(preroll) / chain.source_rate, discard};
}

void restart_chain_after_seek(TrackChain& chain) {
    chain.stage_left.clear();
    chain.stage_right.clear();
    chain.output_discard_frames = 0;
    chain.converter_in = 0;
    chain.converter_out = 0;
    chain.converter_lead = 0;
    // The expected length describes the whole file, so after a seek the flush no longer trims to
    // it.
    chain.converter_from_file_start = false;
    chain.tail_flushed = false;
    if (chain.resampler) {
        chain.resampler->reset();
        chain.output_discard_frames = chain.resampler->delay_output_frames();
        chain.converter_lead = chain.output_discard_frames;
    }
    // Gain, source_skip_frames and the range counters keep their values across the restart.
    chain.ended = false;
}

void set_range_discard(TrackChain& chain, std::uint64_t discard_frames) {
    chain.output_discard_frames = discard_frames;
    chain.converter_lead = discard_frames;
    chain.converter_from_file_start = false;
}

}  // namespace zuno::audio::chain
