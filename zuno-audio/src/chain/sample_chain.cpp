/*
 * Turns one step of decoded audio into a chunk of interleaved stereo. decode_chunk_guarded wraps
 * convert_and_resample, which converts the buffer into scratch, drops skipped source frames,
 * downmixes, and either writes the chunk directly or goes through staging and the converter;
 * finish_chunk then applies gain, limiter, discard and range end. What carries over between steps
 * lives in TrackChain, so the steps of one track must run one after another. An empty chunk is a
 * normal result; the end shows in chain.ended.
 */
#include "chain/sample_chain.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "chain/sample_format.hpp"
#include "dsp/limiter.hpp"
#include "zuno/domain/contained.hpp"

namespace zuno::audio::chain {
namespace {

constexpr float kGainEpsilon = std::numeric_limits<float>::epsilon();

// std::visit picks the plan once per buffer, outside the frame loop. A stride of 2 with right =
// left + 1 writes interleaved pairs; a stride of 1 fills two separate staging arrays.
void downmix_into(const TrackChain& chain, const float* in, std::size_t frames,
                  std::size_t channels, float* left, float* right, std::size_t stride) {
    std::visit(
        [&](const auto& plan) {
            using Plan = std::decay_t<decltype(plan)>;
            for (std::size_t f = 0; f < frames; ++f) {
                const float* frame = in + f * channels;
                float l = 0.0f;
                float r = 0.0f;
                if constexpr (std::is_same_v<Plan, dsp::MonoPlan>) {
                    l = r = frame[0];
                } else if constexpr (std::is_same_v<Plan, dsp::FirstTwoPlan>) {
                    // A one-channel buffer under a two-channel layout: both sides get it.
                    l = frame[0];
                    r = channels > 1 ? frame[1] : frame[0];
                } else {
                    // Buffer and plan may disagree on the channel count: a six-entry plan over two
                    // channels reads two, and surplus channels are left out.
                    const std::size_t n = std::min(plan.coefficients.size(), channels);
                    for (std::size_t c = 0; c < n; ++c) {
                        l += plan.coefficients[c].first * frame[c];
                        r += plan.coefficients[c].second * frame[c];
                    }
                }
                left[f * stride] = l;
                right[f * stride] = r;
            }
        },
        chain.downmix);
}

// Runs full converter blocks while the staging buffers hold one; appends their output.
void run_converter_blocks(TrackChain& chain, std::vector<float>& chunk) {
    auto& rs = *chain.resampler;
    const std::size_t block = rs.input_frames_next();
    std::size_t offset = 0;
    while (chain.stage_left.size() - offset >= block) {
        const std::size_t produced = rs.process(std::span(chain.stage_left).subspan(offset, block),
                                                std::span(chain.stage_right).subspan(offset, block),
                                                chain.out_left, chain.out_right);
        offset += block;
        chain.converter_out += produced;
        for (std::size_t i = 0; i < produced; ++i) {
            chunk.push_back(chain.out_left[i]);
            chunk.push_back(chain.out_right[i]);
        }
    }
    // Erasing once after the loop moves the remainder a single time; fewer than `block` frames
    // stay staged for the next step or the flush.
    if (offset > 0) {
        chain.stage_left.erase(chain.stage_left.begin(),
                               chain.stage_left.begin() + static_cast<std::ptrdiff_t>(offset));
        chain.stage_right.erase(chain.stage_right.begin(),
                                chain.stage_right.begin() + static_cast<std::ptrdiff_t>(offset));
    }
}

// At the end of the stream: pushes the last partial block and the filter's delay through
// with silence and stops at the frames the real input accounts for.
void flush_converter_tail(TrackChain& chain, std::vector<float>& chunk) {
    if (!chain.resampler || chain.tail_flushed) {
        return;
    }
    chain.tail_flushed = true;
    // The 128-bit product cannot overflow, and the division rounds down: 1000 frames from 44100 to
    // 48000 Hz count as 1088.
    const auto from_input = static_cast<std::uint64_t>(
        static_cast<unsigned __int128>(chain.converter_in) * chain.device_rate / chain.source_rate);
    // The declared length trims a longer decode; it never pads past the decoded audio.
    const std::uint64_t kept = chain.converter_from_file_start && chain.expected_frames
                                   ? std::min(*chain.expected_frames, from_input)
                                   : from_input;
    // converter_out also counts the start frames that finish_chunk drops, so the limit has to
    // include the lead.
    const std::uint64_t limit = chain.converter_lead + kept;
    auto& rs = *chain.resampler;
    const std::size_t block = rs.input_frames_next();
    while (chain.converter_out < limit) {
        // The first pass pads the staged remainder with zeros; staging is cleared after each pass,
        // so later ones feed pure silence to push the delayed audio out.
        chain.stage_left.resize(block, 0.0f);
        chain.stage_right.resize(block, 0.0f);
        const std::size_t produced =
            rs.process(chain.stage_left, chain.stage_right, chain.out_left, chain.out_right);
        chain.stage_left.clear();
        chain.stage_right.clear();
        // Without this a converter that yields nothing would keep the loop running forever.
        if (produced == 0) {
            break;
        }
        const std::size_t take = static_cast<std::size_t>(
            std::min<std::uint64_t>(produced, limit - chain.converter_out));
        chain.converter_out += produced;
        for (std::size_t i = 0; i < take; ++i) {
            chunk.push_back(chain.out_left[i]);
            chunk.push_back(chain.out_right[i]);
        }
    }
}

// Returns whether a ramp is still running after the chunk.
bool apply_gain(TrackGain& gain, std::vector<float>& chunk) {
    // The ramp moves once per stereo pair, so both sides share a gain. Reaching or passing the
    // target snaps to it, since summed float steps may miss it; the rest of the chunk then runs at
    // the target.
    if (gain.step != 0.0f) {
        for (std::size_t i = 0; i + 1 < chunk.size(); i += 2) {
            if (gain.step != 0.0f) {
                gain.current += gain.step;
                if ((gain.step > 0.0f && gain.current >= gain.target) ||
                    (gain.step < 0.0f && gain.current <= gain.target)) {
                    gain.current = gain.target;
                    gain.step = 0.0f;
                }
            }
            chunk[i] *= gain.current;
            chunk[i + 1] *= gain.current;
        }
        return gain.step != 0.0f;
    }
    gain.db_high = gain.db;
    if (gain.current != 1.0f) {
        for (float& x : chunk) {
            x *= gain.current;
        }
    }
    return false;
}

void finish_chunk(TrackChain& chain, std::vector<float>& chunk) {
    const bool ramping = apply_gain(chain.gain, chunk);
    // With a ramp from +6 to 0 dB still running, db_high is 6, so the limiter decision keeps to
    // the louder end.
    const float g = ramping ? chain.gain.db_high : chain.gain.db;
    dsp::limit_and_clamp(chunk, chain.headroom_db + g > 0.0f);

    const std::uint64_t frames = chunk.size() / 2;
    // The discard can span chunks: 300 frames against a 200-frame chunk empties it and leaves 100
    // for the next. It comes before the range count, so dropped frames use none of the budget.
    const std::uint64_t drop = std::min(frames, chain.output_discard_frames);
    if (drop > 0) {
        chunk.erase(chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(2 * drop));
        chain.output_discard_frames -= drop;
    }

    if (chain.range_budget) {
        const std::uint64_t budget = *chain.range_budget;
        const std::uint64_t left =
            budget > chain.range_frames_out ? budget - chain.range_frames_out : 0;
        const std::uint64_t have = chunk.size() / 2;
        // With a budget of 1000, 900 given out and 256 here, 100 frames stay and the track ends.
        // An exact fit ends it too, without waiting for another packet.
        if (have >= left) {
            chunk.resize(static_cast<std::size_t>(2 * left));
            chain.range_frames_out = budget;
            chain.ended = true;
        } else {
            chain.range_frames_out += have;
        }
    }
}

}  // namespace

std::expected<void, AudioError> convert_and_resample(TrackChain& chain, PacketSource& source,
                                                     std::vector<float>& chunk) {
    chunk.clear();
    auto step = source.next_packet();
    if (!step) {
        return std::unexpected(std::move(step.error()));
    }
    if (step->kind == PacketStepKind::Nothing) {
        return {};
    }
    if (step->kind == PacketStepKind::EndOfStream) {
        flush_converter_tail(chain, chunk);
        if (!chunk.empty()) {
            finish_chunk(chain, chunk);
        }
        chain.ended = true;
        return {};
    }

    const DecodedBuffer& buffer = step->buffer;
    // This runs before the empty-buffer return, so a buffer without frames can still change the
    // layout for later ones.
    if (buffer.channel_mask != 0 && buffer.channel_mask != chain.channel_mask) {
        chain.channel_mask = buffer.channel_mask;
        chain.downmix = dsp::downmix_plan(chain.channel_mask);
        chain.headroom_db = dsp::downmix_headroom_db(chain.downmix);
    }
    if (buffer.channels == 0 || buffer.frames == 0) {
        return {};
    }
    convert_to_interleaved_f32(buffer, chain.scratch);

    // A skip may swallow whole buffers: 5000 frames against a buffer of 4096 leaves nothing here
    // and 904 for the next.
    const std::uint64_t skip = std::min<std::uint64_t>(buffer.frames, chain.source_skip_frames);
    chain.source_skip_frames -= skip;
    const std::size_t frames = buffer.frames - static_cast<std::size_t>(skip);
    const float* in = chain.scratch.data() + skip * buffer.channels;

    if (!chain.resampler) {
        chunk.resize(2 * frames);
        downmix_into(chain, in, frames, buffer.channels, chunk.data(), chunk.data() + 1, 2);
    } else {
        const std::size_t at = chain.stage_left.size();
        chain.stage_left.resize(at + frames);
        chain.stage_right.resize(at + frames);
        downmix_into(chain, in, frames, buffer.channels, chain.stage_left.data() + at,
                     chain.stage_right.data() + at, 1);
        // Counted after the skip, because flush_converter_tail derives the output length from what
        // really entered the converter.
        chain.converter_in += frames;
        run_converter_blocks(chain, chunk);
    }
    finish_chunk(chain, chunk);
    return {};
}

std::expected<void, AudioError> decode_chunk_guarded(TrackChain& chain, PacketSource& source,
                                                     std::vector<float>& chunk) {
    // Poisoning outlasts a seek: restart_chain_after_seek leaves the flag set. A throw may have
    // left staging and counters half updated.
    if (chain.poisoned) {
        chunk.clear();
        return std::unexpected(audio_errors::Panicked{"track poisoned by an earlier panic"});
    }
    auto outcome =
        domain::run_contained([&] { return convert_and_resample(chain, source, chunk); });
    if (!outcome) {
        chain.poisoned = true;
        chunk.clear();
        return std::unexpected(audio_errors::Panicked{std::move(outcome.error().message)});
    }
    // The inner result passes through as it is, so an ordinary reader error does not poison the
    // track.
    return std::move(*outcome);
}

// Compares with the last requested value, so repeating it does not restart a ramp. The step is
// taken from the gain in force, even midway through another ramp, which avoids a jump. From 0 to
// -6 dB the target is about 0.501 and each step about -0.000487.
void update_replay_gain(TrackChain& chain, float new_db) {
    TrackGain& g = chain.gain;
    if (std::fabs(new_db - g.db) < kGainEpsilon) {
        return;
    }
    g.db_high = std::max(g.db_high, new_db);
    g.db = new_db;
    g.target = static_cast<float>(std::pow(10.0f, new_db / 20.0f));
    g.step = (g.target - g.current) / 1024.0f;
}

}  // namespace zuno::audio::chain
