// The zuno-decode thread: takes the engine's commands and decodes ahead into the sample ring.
#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>
#include <type_traits>

#include "chain/sample_chain.hpp"
#include "decode_internal.hpp"

namespace zuno::audio::decode {
namespace {

// Exit travels from handle_command through handle_received to decode_loop, which then returns and
// ends the thread's work.
enum class Flow : std::uint8_t { Go, Exit };

std::uint64_t seconds_to_frames(double seconds, std::uint32_t rate) {
    const double frames = seconds * static_cast<double>(rate);
    // Written as a negated comparison so that NaN also ends up as 0, along with zero and negative
    // times.
    if (!(frames > 0.0)) {
        return 0;
    }
    // As a double this literal is 2^64, the first value the cast below could not represent.
    // Ordinary input is truncated: 1.5 s at 48000 Hz gives 72000 frames.
    if (frames >= 18446744073709551615.0) {
        return std::numeric_limits<std::uint64_t>::max();
    }
    return static_cast<std::uint64_t>(frames);
}

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b
               ? std::numeric_limits<std::uint64_t>::max()
               : a + b;
}

// Tells whether an announced track is the one already open. The gain fields count too, so a
// changed gain value means opening it again; the crossfade length is compared by the caller.
bool same_next(const TrackSpec& a, const TrackSpec& b) {
    return a.path == b.path && a.track_gain_db == b.track_gain_db && a.track_peak == b.track_peak &&
           a.album_gain_db == b.album_gain_db && a.album_peak == b.album_peak &&
           a.range == b.range && a.track_id == b.track_id && a.auto_gain_flag == b.auto_gain_flag;
}

bool is_paused(const DecoderState& state) {
    return state.shared->paused.load(std::memory_order_acquire) != 0;
}

// The new track is opened while the old one is still current and its queued samples can go on
// playing. Only when that succeeds is the old one faded out and replaced; when it fails, the old
// one is closed without a fade before OpenFailed is sent.
void handle_load(DecoderState& state, decoder_commands::Load& load) {
    auto opened = state.ops.open(state.device_rate, state.resampler_quality, state.replay_gain,
                                 load.spec, load.load_id);
    if (!opened) {
        close_current_track(state);
        send_event(state, decode_events::OpenFailed{std::move(opened.error()), load.load_id});
        return;
    }
    fade_out_current(state);
    if (state.current) {
        log_skipped_packets(*state.current);
    }
    // This also drops a waiting start notice, so its NextStarted is never sent once a Load has
    // succeeded.
    clear_next_slots(state);
    state.current.reset();
    state.current = std::move(opened->decoder);
    state.chunk.clear();
    state.chunk.reserve(state.current->chain.max_step_samples);
    state.pushed = 0;
    // The old track's samples must be flushed before the counters return to 0, and the output is
    // unpaused only after that, so the new track counts from frame 0 and rises from silence.
    flush_output(state);
    OutputShared& shared = *state.shared;
    shared.frames_played.exchange(0);
    state.written = 0;
    state.track_base = 0;
    shared.prev_track_start.exchange(0);
    shared.position_floor.exchange(0);
    shared.paused.exchange(0);
    request_fade(state, 0.0f, 1.0f, state.fade_frames, false);
    send_event(state, decode_events::Opened{load.load_id, opened->duration_ms});
}

void handle_pause(DecoderState& state, const decoder_commands::Pause& pause) {
    // With a fade, the paused flag is not set here: the ramp carries pause_at_end and the pause
    // follows when it completes. Without a track, without a fade length or when already paused,
    // the flag is set directly.
    if (pause.fade && state.fade_frames != 0 && state.current && !is_paused(state)) {
        request_fade(state, kFromCurrentLevel, 0.0f, state.fade_frames, true);
        return;
    }
    state.shared->paused.exchange(1);
}

// Playing again after a pause: what comes next is heard once the device has played what it
// holds, so the position waits at the paused one meanwhile instead of stepping back by the
// latency. A resume during a pausing fade keeps the floor: the sound never stopped.
void handle_resume(DecoderState& state) {
    OutputShared& shared = *state.shared;
    if (is_paused(state)) {
        shared.position_floor.exchange(shared.frames_played.load(std::memory_order_relaxed));
    }
    shared.paused.exchange(0);
    // Starting from the current level avoids a jump when the resume arrives halfway through a
    // fade. The new ramp has pause_at_end false, so it replaces a pausing one.
    request_fade(state, kFromCurrentLevel, 1.0f, state.fade_frames, false);
}

// The seek itself, after the crossfade cancel and the fade-out; false when refused or failed.
bool seek_current(DecoderState& state, double seconds) {
    TrackDecoder& track = *state.current;
    if (track.chain.poisoned) {
        report_track_failure(state, audio_errors::Panicked{"track poisoned by an earlier panic"});
        return false;
    }
    const double target = std::max(seconds, 0.0);
    const std::uint64_t frames = seconds_to_frames(target, state.device_rate);
    // For a track limited to a range, a target at or past its end is refused before anything is
    // touched, so the decoder and the pending chunk stay as they were.
    if (track.chain.range_budget && frames >= *track.chain.range_budget) {
        return false;
    }
    // The target counts from the start of the range: with a range starting at 60 s, seeking to 10
    // s goes to 70 s in the file.
    const SeekResult result = state.ops.seek(track, track.range_start_s + target);
    if (result.outcome == SeekOutcome::Failed) {
        return false;
    }
    if (result.outcome == SeekOutcome::Panicked) {
        report_track_failure(state, audio_errors::Panicked{result.message});
        return false;
    }
    // The range's used-up frames must follow the seek, or the track would end too early or too
    // late.
    if (track.chain.range_budget) {
        track.chain.range_frames_out = frames;
    }
    state.chunk.clear();
    state.pushed = 0;
    flush_output(state);
    // Positions run on across joined tracks, so the track's base is added. With a base of 480000
    // and a seek to 2 s at 48000 Hz, f is 96000 + 480000 = 576000 and written becomes 1152000, two
    // samples per frame.
    const std::uint64_t f = saturating_add(frames, state.track_base);
    state.shared->frames_played.exchange(f);
    state.shared->position_floor.exchange(f);
    // Doubling would overflow above half the range; the substitute is the largest even value, so
    // written still falls on a whole frame.
    state.written = f > std::numeric_limits<std::uint64_t>::max() / 2
                        ? std::numeric_limits<std::uint64_t>::max() & ~std::uint64_t{1}
                        : 2 * f;
    return true;
}

void handle_seek(DecoderState& state, const decoder_commands::Seek& seek) {
    if (!state.notice && state.crossfade) {
        // The incoming track waits again and crossfades anew when its time comes; the seek
        // applies to the outgoing track, which is current.
        state.preopened.emplace(std::move(state.crossfade->incoming));
        state.crossfade.reset();
    }
    // While a notice waits, the output has not yet reached the current track's join frame, so a
    // seek would hit a track not heard yet. It is answered with false, as is a seek without a
    // track.
    if (state.notice || !state.current) {
        send_event(state, decode_events::Seeked{false});
        return;
    }
    const GainRamp& fade = state.shared->fade;
    // A pausing fade still running is left alone.
    const bool pausing_fade_running = fade.pause_at_end.load(std::memory_order_relaxed) != 0 &&
                                      fade.applied_generation.load(std::memory_order_acquire) !=
                                          fade.generation.load(std::memory_order_relaxed);
    // When paused or in a pausing fade, neither ramp around the seek is requested: the fade-in
    // would replace the pausing ramp and cancel the pause.
    const bool faded = !is_paused(state) && !pausing_fade_running;
    if (faded) {
        fade_out_current(state);
    }
    const bool ok = seek_current(state, seek.seconds);
    if (faded) {
        // Also after a refusal: the track keeps playing and must be heard again.
        request_fade(state, 0.0f, 1.0f, state.fade_frames, false);
    }
    send_event(state, decode_events::Seeked{ok});
}

// Unlike close_current_track, this neither flushes nor waits, and it leaves the frame counters
// alone. Queued samples stay in the ring behind the paused flag.
void stop_now(DecoderState& state) {
    if (state.current) {
        log_skipped_packets(*state.current);
        state.current.reset();
    }
    clear_next_slots(state);
    state.chunk.clear();
    state.pushed = 0;
    state.shared->paused.exchange(1);
    request_fade(state, 1.0f, 1.0f, 0, false);
}

void handle_set_next(DecoderState& state, decoder_commands::SetNext& next) {
    const std::uint32_t frames = ms_to_frames_saturating(next.crossfade_ms, state.device_rate);
    // A SetNext is dropped silently unless it names the track that is current now. It is also
    // dropped during a crossfade or while a start notice waits, when the next track is already
    // taking over.
    if (!state.current || state.current->load_id != next.after_load_id || state.notice ||
        state.crossfade) {
        return;
    }
    // The same track with the same crossfade length keeps its open decoder and takes over just the
    // new load id, which is stored in two places that must agree.
    if (next.spec && state.preopened && state.preopened->crossfade_frames == frames &&
        same_next(state.preopened->spec, *next.spec)) {
        state.preopened->load_id = next.load_id;
        state.preopened->track.load_id = next.load_id;
        state.pending_next.reset();
        return;
    }
    // A different track or an empty SetNext discards the open one. The new spec is only noted
    // here; production_step has it opened later through preopen_next_track.
    state.preopened.reset();
    if (next.spec) {
        state.pending_next.emplace(PendingNext{std::move(*next.spec), next.load_id, frames});
    } else {
        state.pending_next.reset();
    }
}

// The settings are kept for tracks opened later and also applied to the ones already open,
// including the next and the incoming one, so a transition doesn't bring back the old gain. Each
// track's gain is recomputed from its own tags and flag.
void handle_replay_gain(DecoderState& state, const decoder_commands::SetReplayGain& gain) {
    state.replay_gain = dsp::ReplayGainSettings{gain.preamp_db, gain.fallback_db, gain.mode};
    auto update = [&](TrackDecoder& track) {
        chain::update_replay_gain(
            track.chain,
            dsp::replaygain_db(state.replay_gain, track.replay_gain, track.auto_gain_flag));
    };
    if (state.current) {
        update(*state.current);
    }
    if (state.preopened) {
        update(state.preopened->track);
    }
    if (state.crossfade) {
        update(state.crossfade->incoming.track);
    }
}

Flow handle_command(DecoderState& state, DecoderCommand& command) {
    return std::visit(
        [&](auto& c) -> Flow {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, decoder_commands::Load>) {
                handle_load(state, c);
            } else if constexpr (std::is_same_v<T, decoder_commands::Resume>) {
                handle_resume(state);
            } else if constexpr (std::is_same_v<T, decoder_commands::Pause>) {
                handle_pause(state, c);
            } else if constexpr (std::is_same_v<T, decoder_commands::Seek>) {
                handle_seek(state, c);
            } else if constexpr (std::is_same_v<T, decoder_commands::Stop>) {
                // The fade must finish or time out first, because closing drops the track and its
                // queued samples without a ramp.
                fade_out_current(state);
                close_current_track(state);
            } else if constexpr (std::is_same_v<T, decoder_commands::StopNow>) {
                stop_now(state);
            } else if constexpr (std::is_same_v<T, decoder_commands::SetNext>) {
                handle_set_next(state, c);
            } else if constexpr (std::is_same_v<T, decoder_commands::SetFade>) {
                // A ramp already requested keeps its length; the new one applies from the next
                // fade.
                state.fade_frames = ms_to_frames_saturating(c.ms, state.device_rate);
            } else if constexpr (std::is_same_v<T, decoder_commands::SetResamplerQuality>) {
                state.resampler_quality = c.quality;
            } else if constexpr (std::is_same_v<T, decoder_commands::SetReplayGain>) {
                handle_replay_gain(state, c);
            } else if constexpr (std::is_same_v<T, decoder_commands::SetEqualizer>) {
                dsp::set_equalizer_targets(state.equalizer, c.gains_db, c.enabled);
                state.equalizer.flat = false;
            } else if constexpr (std::is_same_v<T, decoder_commands::Shutdown>) {
                stop_now(state);
                return Flow::Exit;
            }
            return Flow::Go;
        },
        command);
}

// A Load takes every command already queued behind it; of the Loads only the last survives,
// the rest of the batch is handled in order.
Flow handle_received(DecoderState& state, DecoderCommand command) {
    if (!std::holds_alternative<decoder_commands::Load>(command)) {
        return handle_command(state, command);
    }
    std::vector<DecoderCommand> batch;
    batch.push_back(std::move(command));
    while (auto more = state.commands.try_recv()) {
        batch.push_back(std::move(*more));
    }
    std::size_t last_load = 0;
    for (std::size_t i = 0; i < batch.size(); ++i) {
        if (std::holds_alternative<decoder_commands::Load>(batch[i])) {
            last_load = i;
        }
    }
    // Load A, Pause, Load B, Seek becomes Pause, Load B, Seek: the Pause still acts on the old
    // track and the Seek on B. Skipping A saves opening a track that would be replaced at once.
    for (std::size_t i = 0; i < batch.size(); ++i) {
        if (i != last_load && std::holds_alternative<decoder_commands::Load>(batch[i])) {
            continue;
        }
        // A Shutdown inside the batch ends it here, and the commands behind it are not handled.
        if (handle_command(state, batch[i]) == Flow::Exit) {
            return Flow::Exit;
        }
    }
    return Flow::Go;
}

// The equaliser changes the chunk in place, so it must run once per chunk. What the ring doesn't
// take now is pushed later by push_chunk alone and isn't filtered twice.
void push_decoded_chunk(DecoderState& state) {
    dsp::apply_equalizer(state.equalizer, state.chunk);
    (void)push_chunk(state);
}

// Does at most one piece of work, so commands are looked at between pieces. Top sends decode_loop
// to a waiting receive when there is nothing to do or no room; Poll lets it come straight back
// after a quick look for a command.
NextStep production_step(DecoderState& state) {
    if (is_paused(state)) {
        return NextStep::Top;
    }
    if (state.notice) {
        check_start_notice(state);
    }
    if (!state.current) {
        return NextStep::Top;
    }
    // The rest of the old chunk must go out before new samples are produced, since they go into
    // the same buffer. If the ring took some, the loop polls; if it took none, it waits.
    if (state.pushed < state.chunk.size()) {
        const bool some = push_chunk(state);
        if (state.pushed < state.chunk.size()) {
            return some ? NextStep::Poll : NextStep::Top;
        }
    }
    if (state.crossfade) {
        if (state.ring.free_samples() < kMinFreeSamples) {
            return NextStep::Top;
        }
        crossfade_round(state);
        push_decoded_chunk(state);
        return NextStep::Poll;
    }
    // Reached only with the chunk fully pushed and no crossfade running, so the track's last
    // samples are in the ring before its end is handled.
    if (state.current->chain.ended) {
        return handle_track_end(state);
    }
    // Opening the next track and setting up a crossfade come before the check for free space, so a
    // full ring doesn't hold them back.
    preopen_next_track(state);
    if (setup_crossfade_if_due(state)) {
        return NextStep::Poll;
    }
    if (state.ring.free_samples() < kMinFreeSamples) {
        return NextStep::Top;
    }
    auto step = state.ops.step(*state.current, state.chunk);
    // Reset before the result is checked, so the offset never refers to the previous chunk, even
    // after a failed step.
    state.pushed = 0;
    if (!step) {
        report_track_failure(state, std::move(step.error()));
        return NextStep::Poll;
    }
    push_decoded_chunk(state);
    return NextStep::Poll;
}

}  // namespace

// The fade length is computed in 64 bits because rate * 120 can exceed 32; 48000 Hz gives 5760
// frames.
DecoderState::DecoderState(DecodeThreadSetup setup)
    : events(std::move(setup.events))
    , commands(std::move(setup.commands))
    , ring(std::move(setup.ring))
    , tap(std::move(setup.tap))
    , shared(std::move(setup.shared))
    , stream_hook(std::move(setup.stream_hook))
    , device_rate(setup.device_rate)
    , fade_frames(
          static_cast<std::uint32_t>(static_cast<std::uint64_t>(setup.device_rate) * 120 / 1000))
    , ops(std::move(setup.ops)) {
    equalizer.sample_rate = setup.device_rate;
}

// A failed send is ignored: a missing event receiver doesn't stop decoding, and the loop ends
// through the command channel instead.
void send_event(DecoderState& state, DecodeEvent event) {
    (void)state.events.send(std::move(event));
}

bool push_chunk(DecoderState& state) {
    const std::span<const float> rest =
        std::span<const float>(state.chunk).subspan(static_cast<std::size_t>(state.pushed));
    const std::size_t n = state.ring.push(rest);
    if (n == 0) {
        return false;
    }
    // The tap is given the stream position of the first sample pushed, so this must run before
    // written grows. With pushed at 1000 and 2000 samples taken, it gets samples 1000 to 2999 of
    // the chunk.
    if (state.tap) {
        push_to_analysis_tap(*state.tap, state.written, rest.first(n));
    }
    state.pushed += n;
    state.written += n;
    return true;
}

// Needs a waiting notice; both callers test for one. The slot is emptied before the event goes
// out, so a notice is delivered once.
void deliver_start_notice(DecoderState& state) {
    StartNotice notice = std::move(*state.notice);
    state.notice.reset();
    state.shared->prev_track_start.exchange(notice.join_frame);
    state.shared->track_start.exchange(-1);
    send_event(state, decode_events::NextStarted{std::move(notice.spec), notice.previous_load_id,
                                                 notice.load_id, notice.duration_ms,
                                                 notice.previous_played_ms});
}

void check_start_notice(DecoderState& state) {
    if (state.notice && audible_frames(*state.shared) >= state.notice->join_frame) {
        deliver_start_notice(state);
    }
}

void report_track_failure(DecoderState& state, AudioError error) {
    // The waiting NextStarted goes first, so the receiver hears that this track began before it
    // hears that it failed.
    if (state.notice) {
        deliver_start_notice(state);
    }
    if (!state.current) {
        return;
    }
    // The id must be read before stop_now, which destroys the current track.
    const std::uint64_t load_id = state.current->load_id;
    stop_now(state);
    send_event(state, decode_events::Failed{std::move(error), load_id});
}

void decode_loop(DecoderState& state) {
    bool at_top = true;
    while (true) {
        std::expected<DecoderCommand, RecvError> got = std::unexpected(RecvError::Empty);
        if (at_top) {
            // When paused, without a track or after a reported end, nothing can be produced until
            // a command arrives, so the receive blocks without a limit. Otherwise it waits at most
            // 5 ms, so the ring is refilled in time.
            const bool idle = is_paused(state) || !state.current ||
                              (state.current->chain.ended && state.current->end_reported);
            got = idle ? state.commands.recv() : state.commands.recv_for(kProduceWait);
        } else {
            got = state.commands.try_recv();
        }
        if (got) {
            if (handle_received(state, std::move(*got)) == Flow::Exit) {
                return;
            }
        } else if (got.error() == RecvError::Disconnected) {
            return;
        }
        // An empty receive is no error: production goes on whether or not a command came.
        at_top = production_step(state) == NextStep::Top;
    }
}

std::expected<AudioWorker, AudioError> start_decode_thread(DecodeThreadSetup setup) {
    // The setup is held by shared pointer so that the lambda stays copyable. Its body moves the
    // contents out and may therefore run only once; the state is built and destroyed on the new
    // thread.
    auto held = std::make_shared<DecodeThreadSetup>(std::move(setup));
    return spawn_audio_thread("zuno-decode", [held] {
        DecoderState state(std::move(*held));
        decode_loop(state);
    });
}

}  // namespace zuno::audio::decode
