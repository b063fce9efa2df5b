/*
 * Fills one buffer of interleaved stereo samples per call, from the ring or with silence. A call
 * first updates the latency, then handles flush requests, then the pause flag and newly posted
 * ramps, and only then takes samples and scales them. CallbackState holds what lasts from call to
 * call, while OutputShared carries requests in and results out through atomics. A ramp is
 * acknowledged by storing its generation in applied_generation once its gain has settled.
 */
#include "output/data_callback.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zuno::audio::output {
namespace {

// Takes over a ramp posted since the last one seen, or leaves the state alone if there is none.
// While paused nothing is audible, so the gain jumps straight to the target.
void take_ramp(RampState& ramp, const GainRamp& shared, bool paused) {
    const auto posted = read_posted_ramp(shared, ramp.generation);
    if (!posted) {
        return;
    }
    ramp.generation = posted->generation;
    const float start = posted->start;
    const float target = posted->target;
    const std::uint32_t length = posted->length_frames;
    if (paused) {
        ramp.current = ramp.target = target;
        ramp.step = 0.0f;
        return;
    }
    // A NaN start means "go on from the present gain", so a ramp that interrupts another one makes
    // no jump.
    if (!std::isnan(start)) {
        ramp.current = start;
    }
    ramp.target = target;
    if (length == 0) {
        ramp.current = ramp.target;
        ramp.step = 0.0f;
    } else {
        // Going from 1.0 to 0.0 over 100 frames gives a step of 0.01 per frame. The floor of 1e-7
        // keeps a very long ramp moving: near 1.0 a much smaller step would be lost in float
        // rounding and the ramp would never end.
        ramp.step =
            std::max(std::fabs(ramp.target - ramp.current) / static_cast<float>(length), 1e-7f);
    }
}

bool steady(const RampState& r) {
    return r.current == r.target;
}

void advance(RampState& r) {
    if (r.current == r.target) {
        return;
    }
    // The last step lands exactly on the target, which is what lets steady() compare floats with
    // ==.
    if (std::fabs(r.target - r.current) <= r.step) {
        r.current = r.target;
    } else {
        r.current += r.current < r.target ? r.step : -r.step;
    }
}

}  // namespace

void output_data_callback(CallbackState& state, std::span<float> buffer,
                          std::optional<CallbackTiming> timing) {
    OutputShared& shared = *state.shared;
    const std::size_t n = buffer.size();

    // At 48000 Hz, a play time 10 ms ahead gives 480 frames, and half of a 960-sample buffer adds
    // 480 more, so 960 is stored. The result is capped at two seconds of frames. The product is
    // taken in 128 bits because nanoseconds times rate can exceed 64.
    if (timing && timing->play_ns >= timing->callback_ns) {
        const unsigned __int128 product =
            static_cast<unsigned __int128>(timing->play_ns - timing->callback_ns) * state.rate;
        std::uint64_t latency = 0;
        if (product <= std::numeric_limits<std::uint64_t>::max()) {
            latency = static_cast<std::uint64_t>(product / 1000000000u) + n / 2;
            latency = std::min<std::uint64_t>(latency, 2 * state.rate);
        }
        shared.latency_frames.store(latency, std::memory_order_relaxed);
        shared.device_latency_frames.store(latency, std::memory_order_relaxed);
    }

    // Taking the flag before reading the mark: a request posted meanwhile is taken on the
    // next pass, and a mark read newer than its flag only discards what that request would.
    while (shared.flush.exchange(0, std::memory_order_acq_rel) != 0) {
        state.ring.discard_until(shared.flush_mark.load(std::memory_order_relaxed));
    }

    const bool paused = shared.paused.load(std::memory_order_acquire) != 0;
    take_ramp(state.fade, shared.fade, paused);
    take_ramp(state.sleep_fade, shared.sleep_fade, paused);

    // Returns before the ring is read, so queued samples wait for the resume. A fade stopped
    // midway is not acknowledged and continues later, but the sleep fade goes back to full gain.
    if (paused) {
        std::fill(buffer.begin(), buffer.end(), 0.0f);
        if (steady(state.fade)) {
            shared.fade.applied_generation.store(state.fade.generation, std::memory_order_release);
        }
        if (state.sleep_fade.current < 1.0f || !steady(state.sleep_fade)) {
            state.sleep_fade.current = state.sleep_fade.target = 1.0f;
            state.sleep_fade.step = 0.0f;
        }
        shared.sleep_fade.applied_generation.store(state.sleep_fade.generation,
                                                   std::memory_order_release);
        return;
    }

    std::size_t request = n;
    bool fade_limited = false;
    // For a fade-out that ends in a pause, only the frames the ramp still needs are taken, and the
    // rest stay in the ring for the resume. With a gain of 0.5 and a step of 1/128, 64 frames are
    // left, so 128 samples are requested even if the buffer holds 1024.
    if (shared.fade.pause_at_end.load(std::memory_order_relaxed) != 0 &&
        state.fade.target == 0.0f) {
        fade_limited = true;
        std::uint64_t left = 0;
        if (!steady(state.fade)) {
            left = static_cast<std::uint64_t>(
                std::ceil(std::fabs(state.fade.target - state.fade.current) / state.fade.step));
        }
        request = static_cast<std::size_t>(std::min<std::uint64_t>(n / 2, left)) * 2;
    }

    const std::size_t got = state.ring.pop(buffer.first(request));

    const float volume = shared.volume.load(std::memory_order_relaxed);
    if (steady(state.fade) && steady(state.sleep_fade)) {
        const float total = volume * state.fade.current * state.sleep_fade.current;
        if (total != 1.0f) {
            for (std::size_t i = 0; i < got; ++i) {
                buffer[i] *= total;
            }
        }
    } else {
        // Both samples of a frame get the same gain, and the ramps advance once per frame, not per
        // sample.
        for (std::size_t i = 0; i + 1 < got; i += 2) {
            const float total = volume * state.fade.current * state.sleep_fade.current;
            buffer[i] *= total;
            buffer[i + 1] *= total;
            advance(state.fade);
            advance(state.sleep_fade);
        }
    }

    if (steady(state.sleep_fade)) {
        shared.sleep_fade.applied_generation.store(state.sleep_fade.generation,
                                                   std::memory_order_release);
    }
    if (steady(state.fade)) {
        shared.fade.applied_generation.store(state.fade.generation, std::memory_order_release);
        // Pauses only if this fade is still the latest one posted; a newer ramp, such as a fade
        // back in, keeps the stream running.
        if (fade_limited &&
            shared.fade.generation.load(std::memory_order_acquire) == state.fade.generation) {
            shared.paused.store(1, std::memory_order_release);
        }
    }

    std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(got), buffer.end(), 0.0f);

    // Compared with request, not n, so a buffer cut short by a fade is no underrun. If 1000 of
    // 1024 samples came, 12 frames are missing and a latency of 960 becomes 948.
    if (got < request) {
        shared.underruns.fetch_add(1, std::memory_order_relaxed);
        const std::uint64_t missing = (request - got) / 2;
        const std::uint64_t latency = shared.latency_frames.load(std::memory_order_relaxed);
        shared.latency_frames.store(got == 0 ? 0 : (latency > missing ? latency - missing : 0),
                                    std::memory_order_relaxed);
    }
    shared.frames_played.fetch_add(got / 2, std::memory_order_relaxed);
    if (got > 0 && timing && timing->play_ns >= timing->callback_ns && state.rate > 0) {
        // The time at which the last frame taken will have been played: 480 frames at 48000 Hz end
        // 10 ms after play_ns.
        const std::uint64_t span_ns = got / 2 * 1000000000ull / state.rate;
        shared.played_out_at_ns.store(timing->play_ns + span_ns, std::memory_order_relaxed);
    }
}

}  // namespace zuno::audio::output
