// Going from one track to the next on the decode thread: opening the next track ahead of
// time, the gapless join, the equal-power crossfade and the end of the last track.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "decode_internal.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::audio::decode {
namespace {

// NaN and infinities become silence. The clamp is needed because equal-power gains can add up to
// more than full scale: halfway through, two samples of 1.0 at about 0.707 each make 1.414.
float finite_clamped(float x) {
    if (!std::isfinite(x)) {
        return 0.0f;
    }
    return std::clamp(x, -1.0f, 1.0f);
}

// Buffers hold interleaved stereo and `read` is a sample index, so two samples make a frame.
// `read` must not pass the size, or the unsigned subtraction wraps.
std::size_t frames_left(const std::vector<float>& buffer, std::size_t read) {
    return (buffer.size() - read) / 2;
}

// Steps `track` through `scratch` until it yields samples or ends; the samples replace what
// `buffer` held.
std::expected<void, AudioError> refill(DecoderState& state, TrackDecoder& track,
                                       std::vector<float>& scratch, std::vector<float>& buffer,
                                       std::size_t& read) {
    // A step may succeed without samples, hence the loop. Samples are looked at before `ended` is
    // tested again, so those from the last step are kept. Reaching the end also counts as success
    // with `buffer` unchanged, so callers have to check frames_left afterwards.
    while (!track.chain.ended) {
        auto step = state.ops.step(track, scratch);
        if (!step) {
            return std::unexpected(std::move(step.error()));
        }
        if (!scratch.empty()) {
            // Swapping avoids a copy and leaves the old storage in `scratch` for the next step.
            buffer.swap(scratch);
            read = 0;
            return {};
        }
    }
    return {};
}

// The crossfade's incoming track becomes the current one; the outgoing one is closed.
void promote_crossfade_incoming(DecoderState& state, Crossfade& fade) {
    if (state.current) {
        // Has to come before the assignment, which destroys the outgoing decoder.
        log_skipped_packets(*state.current);
    }
    state.current = std::move(fade.incoming.track);
}

}  // namespace

// Frames of the current track written so far. `written` counts samples over all tracks, and
// track_base is the frame where the current one starts. A crossfade sets that base ahead of
// `written`, while the mix is still waiting to go out, and the result is 0 until `written` catches
// up.
std::uint64_t decoded_frames(const DecoderState& state) {
    const std::uint64_t frame = state.written / 2;
    return frame > state.track_base ? frame - state.track_base : 0;
}

void preopen_next_track(DecoderState& state) {
    if (!state.current || !state.pending_next || state.preopened) {
        return;
    }
    const auto expected = state.current->chain.expected_frames;
    if (expected) {
        // Opens the next track once less than the crossfade plus five seconds remains. At 48000 Hz
        // with a 96000-frame crossfade the margin is 336000 frames, so a track of 10000000 frames
        // triggers it at 9664000. A track of unknown length triggers it at once.
        const std::uint64_t lead =
            static_cast<std::uint64_t>(state.pending_next->crossfade_frames) +
            5ull * state.device_rate + decoded_frames(state);
        if (lead < *expected) {
            return;
        }
    }
    PendingNext next = std::move(*state.pending_next);
    // The request is consumed before the open, so a failure is reported once under its load_id and
    // is not retried on later calls.
    state.pending_next.reset();
    auto opened = state.ops.open(state.device_rate, state.resampler_quality, state.replay_gain,
                                 next.spec, next.load_id);
    if (!opened) {
        send_event(state, decode_events::PreloadFailed{std::move(opened.error()), next.load_id});
        return;
    }
    state.preopened.emplace(PreopenedNext{std::move(next.spec), std::move(opened->decoder),
                                          next.load_id, opened->duration_ms,
                                          next.crossfade_frames});
}

// Moves the preopened track into a new crossfade when its start is near, and returns true only
// then. Both lengths must be known, and a start notice still waiting postpones it.
bool setup_crossfade_if_due(DecoderState& state) {
    if (!state.current || !state.preopened || state.preopened->crossfade_frames == 0 ||
        state.notice || state.crossfade) {
        return false;
    }
    const auto current_frames = state.current->chain.expected_frames;
    const auto next_frames = state.preopened->track.chain.expected_frames;
    if (!current_frames || !next_frames) {
        return false;
    }
    const std::uint64_t c = *current_frames;
    // The fade takes at most half of either track. With 144000 frames requested, a current track
    // of 480000 and a next one of 200000, the length is 100000 and the fade starts at frame
    // 380000.
    const std::uint64_t length =
        std::min<std::uint64_t>({state.preopened->crossfade_frames, c / 2, *next_frames / 2});
    if (length == 0) {
        return false;  // joined gaplessly at the end
    }
    const std::uint64_t done = decoded_frames(state);
    const std::uint64_t fade_start = c - length;
    if (done + kCrossfadeSetupLead < fade_start) {
        return false;
    }
    Crossfade& fade = state.crossfade.emplace();
    fade.incoming = std::move(*state.preopened);
    state.preopened.reset();
    const std::size_t size =
        2 * std::max<std::size_t>(2048, fade.incoming.track.chain.max_step_samples);
    fade.outgoing_buffer.reserve(size);
    fade.incoming_buffer.reserve(size);
    fade.scratch.reserve(size);
    // When the setup comes late, the fade starts at the present position and shortens: at frame
    // 400000 of those 480000, 80000 frames are left for it.
    fade.fade_start = std::max(fade_start, done);
    // At least one frame, because crossfade_round divides by this value.
    fade.fade_frames = std::max<std::uint64_t>(1, std::min(c - fade.fade_start, length));
    fade.outgoing_pos = done;
    fade.fade_pos = 0;
    return true;
}

// Mixes one chunk of the crossfade into state.chunk. The crossfade is taken out of the state at
// the start and put back only if it goes on; the other exits make the incoming track current.
// Needs both state.crossfade and state.current, and discards whatever the chunk held.
void crossfade_round(DecoderState& state) {
    Crossfade fade = std::move(*state.crossfade);
    state.crossfade.reset();
    TrackDecoder& outgoing = *state.current;
    TrackDecoder& incoming = fade.incoming.track;
    std::vector<float>& mix = state.chunk;
    mix.clear();
    mix.reserve(fade.incoming_buffer.capacity() + 4096);
    state.pushed = 0;

    bool finished = false;
    // The size is checked only between passes, and one pass can append a whole buffer, so a round
    // may end above this count.
    while (mix.size() < kCrossfadeRoundSamples) {
        if (frames_left(fade.outgoing_buffer, fade.outgoing_read) == 0 && !outgoing.chain.ended) {
            auto got =
                refill(state, outgoing, fade.scratch, fade.outgoing_buffer, fade.outgoing_read);
            if (!got) {
                domain::log::warn(kDecodeTarget, "track ended early during a crossfade",
                                  {{"error", audio_error_text(got.error())}});
                // A failing outgoing track does not stop the transition: it counts as ended, and
                // silence stands in for the rest of it.
                outgoing.chain.ended = true;
            }
        }
        if (fade.outgoing_pos < fade.fade_start) {
            // Before the fade, the outgoing samples are copied unchanged, up to the fade's first
            // frame or the end of the buffer.
            const std::uint64_t n =
                std::min<std::uint64_t>(frames_left(fade.outgoing_buffer, fade.outgoing_read),
                                        fade.fade_start - fade.outgoing_pos);
            const auto first =
                fade.outgoing_buffer.begin() + static_cast<std::ptrdiff_t>(fade.outgoing_read);
            mix.insert(mix.end(), first, first + static_cast<std::ptrdiff_t>(2 * n));
            fade.outgoing_read += static_cast<std::size_t>(2 * n);
            fade.outgoing_pos += n;
            if (outgoing.chain.ended &&
                frames_left(fade.outgoing_buffer, fade.outgoing_read) == 0) {
                fade.fade_start = fade.outgoing_pos;  // the fade begins at once
            }
            if (fade.outgoing_pos < fade.fade_start) {
                continue;
            }
        }
        if (fade.fade_pos == 0 && !state.notice) {
            // Frames already in the mix are not yet part of `written`, so both are added: 960000
            // samples written and 2000 in the mix put the join at frame 481000. The old track's
            // played time must be worked out before track_base is overwritten.
            const std::uint64_t join = mix.size() / 2 + state.written / 2;
            state.shared->track_start.exchange(static_cast<std::int64_t>(join));
            const std::uint64_t previous_ms = played_ms(join, state.track_base, state.device_rate);
            state.track_base = join;
            state.notice.emplace(StartNotice{fade.incoming.spec, outgoing.load_id,
                                             fade.incoming.load_id, fade.incoming.duration_ms, join,
                                             previous_ms});
        }
        if (fade.fade_pos >= fade.fade_frames) {
            // Incoming samples decoded past the fade are appended here, since the fade's buffers
            // are discarded once the track is promoted.
            mix.insert(
                mix.end(),
                fade.incoming_buffer.begin() + static_cast<std::ptrdiff_t>(fade.incoming_read),
                fade.incoming_buffer.end());
            fade.incoming_read = fade.incoming_buffer.size();
            finished = true;
            break;
        }
        if (frames_left(fade.incoming_buffer, fade.incoming_read) == 0) {
            auto got =
                refill(state, incoming, fade.scratch, fade.incoming_buffer, fade.incoming_read);
            if (!got) {
                // Promoted first, so that the incoming track is the current one when its failure
                // is reported.
                promote_crossfade_incoming(state, fade);
                report_track_failure(state, std::move(got.error()));
                return;
            }
            if (frames_left(fade.incoming_buffer, fade.incoming_read) == 0) {
                finished = true;  // the incoming track ended with nothing left
                break;
            }
        }
        const float k = static_cast<float>(fade.fade_pos);
        // Angles run from near 0 to near 90 degrees, and the squares of the two gains add up to 1.
        // The half step keeps the curve symmetric: over 4 frames, the first has gains of about
        // 0.981 and 0.195, and the last has them reversed.
        const float theta = std::numbers::pi_v<float> / 2.0f *
                            std::min(1.0f, (k + 0.5f) / static_cast<float>(fade.fade_frames));
        const float out_gain = std::cos(theta);
        const float in_gain = std::sin(theta);
        float out_l = 0.0f;
        float out_r = 0.0f;
        // An outgoing track that runs out during the fade contributes zeros, while the incoming
        // one goes on rising along the same curve.
        if (frames_left(fade.outgoing_buffer, fade.outgoing_read) > 0) {
            out_l = fade.outgoing_buffer[fade.outgoing_read];
            out_r = fade.outgoing_buffer[fade.outgoing_read + 1];
            fade.outgoing_read += 2;
        }
        const float in_l = fade.incoming_buffer[fade.incoming_read];
        const float in_r = fade.incoming_buffer[fade.incoming_read + 1];
        fade.incoming_read += 2;
        mix.push_back(finite_clamped(out_l * out_gain + in_l * in_gain));
        mix.push_back(finite_clamped(out_r * out_gain + in_r * in_gain));
        ++fade.fade_pos;
        ++fade.outgoing_pos;
    }
    if (finished) {
        promote_crossfade_incoming(state, fade);
        return;
    }
    state.crossfade.emplace(std::move(fade));
}

// Called when the current track has no more to decode. It either joins the next track at the exact
// frame where this one stopped and returns Poll, or returns Top while waiting or once the end has
// been reported.
NextStep handle_track_end(DecoderState& state) {
    if (state.notice) {
        return NextStep::Top;
    }
    if (!state.preopened) {
        preopen_next_track(state);
    }
    TrackDecoder& current = *state.current;
    if (!state.preopened) {
        if (current.end_reported) {
            return NextStep::Top;
        }
        // The end is announced only after the ring has emptied, so that it does not run ahead of
        // playback; end_reported keeps later calls from sending it again.
        if (!state.ring.drained()) {
            return NextStep::Top;
        }
        current.end_reported = true;
        send_event(state, decode_events::Ended{current.load_id});
        return NextStep::Top;
    }
    PreopenedNext next = std::move(*state.preopened);
    state.preopened.reset();
    const std::uint64_t join = state.written / 2;
    state.shared->track_start.exchange(static_cast<std::int64_t>(join));
    const std::uint64_t previous_ms = played_ms(join, state.track_base, state.device_rate);
    state.track_base = join;
    // `current` refers to the decoder inside state.current, so its load_id and its skipped packets
    // must be read before the new track is moved in.
    state.notice.emplace(StartNotice{std::move(next.spec), current.load_id, next.load_id,
                                     next.duration_ms, join, previous_ms});
    log_skipped_packets(current);
    state.current = std::move(next.track);
    state.chunk.clear();
    state.chunk.reserve(state.current->chain.max_step_samples);
    state.pushed = 0;
    return NextStep::Poll;
}

}  // namespace zuno::audio::decode
