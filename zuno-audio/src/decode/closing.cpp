// Ending or silencing what plays: the fade-out, the close with its flush, and forgetting what
// was prepared to follow.
#include <chrono>
#include <limits>
#include <thread>

#include "decode_internal.hpp"

namespace zuno::audio::decode {

void request_fade(DecoderState& state, float start, float target, std::uint32_t length_frames,
                  bool pause_at_end) {
    publish_gain_ramp(state.shared->fade, start, target, length_frames, pause_at_end);
}

// The ring's pushed total marks how far to discard, so samples pushed later survive. The caller
// isn't told whether the wait ended by acknowledgement or by timeout.
void flush_output(DecoderState& state) {
    request_flush(*state.shared, state.ring.pushed_total());
    if (state.stream_hook) {
        state.stream_hook();
    }
    for (int polls = 0; polls < kFlushPolls; ++polls) {
        if (state.shared->flush.load(std::memory_order_acquire) == 0) {
            return;
        }
        std::this_thread::sleep_for(kPollSleep);
    }
}

void fade_out_current(DecoderState& state) {
    OutputShared& shared = *state.shared;
    if (!state.current || shared.paused.load(std::memory_order_acquire) != 0) {
        return;
    }
    // With no fade length or with a stream hook, the gain drops to 0 at once and nothing is waited
    // for.
    if (state.fade_frames == 0 || state.stream_hook) {
        request_fade(state, 0.0f, 0.0f, 0, false);
        return;
    }
    request_fade(state, kFromCurrentLevel, 0.0f, state.fade_frames, false);
    // Read back after the request, this number identifies the ramp just posted; the wait ends when
    // applied_generation equals it.
    const std::uint32_t posted = shared.fade.generation.load(std::memory_order_relaxed);
    // Rate 0 becomes 1 to avoid dividing by zero. At 48000 Hz, 5760 frames give 120 ms, so the
    // deadline lies 220 ms ahead.
    const std::uint64_t rate = state.device_rate == 0 ? 1 : state.device_rate;
    const auto fade_ms = static_cast<std::uint64_t>(state.fade_frames) * 1000 / rate;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(fade_ms) +
                          std::chrono::milliseconds(100);
    auto acknowledged = [&] {
        return shared.fade.applied_generation.load(std::memory_order_acquire) == posted;
    };
    if (acknowledged()) {
        return;
    }
    while (true) {
        if (state.ring.drained()) {
            return;  // everything written has been played
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return;
        }
        std::this_thread::sleep_for(kPollSleep);
        if (acknowledged()) {
            return;
        }
    }
}

void clear_next_slots(DecoderState& state) {
    state.pending_next.reset();
    state.preopened.reset();
    state.notice.reset();
    state.crossfade.reset();
    state.shared->track_start.exchange(-1);
}

void close_current_track(DecoderState& state) {
    if (state.current) {
        log_skipped_packets(*state.current);
        state.current.reset();
    }
    clear_next_slots(state);
    state.chunk.clear();
    state.pushed = 0;
    OutputShared& shared = *state.shared;
    // Pausing comes before the return to unity gain, so that what is still queued isn't raised to
    // full level while playing. The counters are zeroed after the flush, once the old samples are
    // dealt with.
    shared.paused.exchange(1);
    request_fade(state, 1.0f, 1.0f, 0, false);
    flush_output(state);
    shared.frames_played.exchange(0);
    state.written = 0;
    state.track_base = 0;
    shared.prev_track_start.exchange(0);
    shared.position_floor.exchange(0);
}

std::uint64_t played_ms(std::uint64_t join_frame, std::uint64_t track_base, std::uint32_t rate) {
    if (rate == 0 || join_frame <= track_base) {
        return 0;
    }
    // The 128-bit width keeps frames * 2000 from overflowing. At 48000 Hz, 24 frames give 96000 /
    // 96000 = 1 ms, while 23 give 94000 / 96000 = 0.
    const unsigned __int128 frames = join_frame - track_base;
    const unsigned __int128 ms =
        (frames * 2000 + rate) / (2 * static_cast<unsigned __int128>(rate));
    return ms > std::numeric_limits<std::uint64_t>::max()
               ? std::numeric_limits<std::uint64_t>::max()
               : static_cast<std::uint64_t>(ms);
}

std::uint32_t ms_to_frames_saturating(std::uint32_t ms, std::uint32_t rate) {
    const std::uint64_t product = static_cast<std::uint64_t>(ms) * rate;
    // From this product on, the quotient would no longer fit 32 bits. Below it the division
    // truncates: 1 ms at 44100 Hz gives 44 frames.
    if (product >= 1000ull << 32) {
        return std::numeric_limits<std::uint32_t>::max();
    }
    return static_cast<std::uint32_t>(product / 1000);
}

}  // namespace zuno::audio::decode
