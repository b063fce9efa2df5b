#include "output_shared.hpp"

#include <algorithm>
#include <limits>

namespace zuno::audio {

void publish_gain_ramp(GainRamp& ramp, float start, float target, std::uint32_t length_frames,
                       bool pause_at_end) {
    const std::uint32_t sequence = ramp.sequence.load(std::memory_order_relaxed);
    ramp.sequence.store(sequence + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);  // odd before any field changes
    ramp.start.store(start, std::memory_order_relaxed);
    ramp.target.store(target, std::memory_order_relaxed);
    ramp.length_frames.store(length_frames, std::memory_order_relaxed);
    ramp.pause_at_end.store(pause_at_end ? 1 : 0, std::memory_order_relaxed);
    ramp.generation.fetch_add(1, std::memory_order_release);
    ramp.sequence.store(sequence + 2, std::memory_order_release);
}

void request_flush(OutputShared& output, std::uint64_t pushed_samples) {
    output.flush_mark.store(pushed_samples, std::memory_order_relaxed);
    output.flush.store(1, std::memory_order_release);
}

std::optional<PostedRamp> read_posted_ramp(const GainRamp& ramp, std::uint32_t seen) {
    if (ramp.generation.load(std::memory_order_acquire) == seen) {
        return std::nullopt;
    }
    // A writer stores a handful of fields: a few tries almost always find it done.
    constexpr int kTries = 4;
    for (int i = 0; i < kTries; ++i) {
        const std::uint32_t before = ramp.sequence.load(std::memory_order_acquire);
        if (before % 2 != 0) {
            continue;
        }
        PostedRamp posted;
        posted.generation = ramp.generation.load(std::memory_order_relaxed);
        posted.start = ramp.start.load(std::memory_order_relaxed);
        posted.target = ramp.target.load(std::memory_order_relaxed);
        posted.length_frames = ramp.length_frames.load(std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_acquire);  // the reads above come first
        if (ramp.sequence.load(std::memory_order_relaxed) == before) {
            if (posted.generation == seen) {
                return std::nullopt;
            }
            return posted;
        }
    }
    return std::nullopt;
}

std::uint64_t audible_frames(const OutputShared& output) {
    std::uint64_t c = output.frames_played.load(std::memory_order_relaxed);
    if (output.paused.load(std::memory_order_relaxed) == 0) {
        const std::uint64_t latency = output.latency_frames.load(std::memory_order_relaxed);
        const std::uint64_t heard = c > latency ? c - latency : 0;
        const std::uint64_t floor =
            std::min(c, output.position_floor.load(std::memory_order_relaxed));
        c = std::max(heard, floor);
    }
    return c;
}

namespace {

// Milliseconds of `frames` at `rate`, rounded to the nearest (0 without a rate).
std::uint64_t frames_to_ms(std::uint64_t frames, std::uint64_t rate) {
    if (rate == 0) {
        return 0;
    }
    const unsigned __int128 ms = (static_cast<unsigned __int128>(frames) * 1000 + rate / 2) / rate;
    if (ms > std::numeric_limits<std::uint64_t>::max()) {
        return std::numeric_limits<std::uint64_t>::max();
    }
    return static_cast<std::uint64_t>(ms);
}

// Milliseconds from the current track's first frame to frame `c`.
std::uint64_t position_ms_at(const OutputShared& output, std::uint64_t c) {
    // Unsigned comparison: a track_start of -1 never counts as reached.
    const auto joined =
        static_cast<std::uint64_t>(output.track_start.load(std::memory_order_relaxed));
    const std::uint64_t first =
        c >= joined ? joined : output.prev_track_start.load(std::memory_order_relaxed);
    const std::uint64_t frames = c > first ? c - first : 0;
    return frames_to_ms(frames, output.sample_rate.load(std::memory_order_relaxed));
}

}  // namespace

std::uint64_t audible_position_ms(const OutputShared& output) {
    return position_ms_at(output, audible_frames(output));
}

AudibleReading audible_reading(const OutputShared& output, bool playing) {
    const std::uint64_t c = output.frames_played.load(std::memory_order_relaxed);
    const std::uint64_t rate = output.sample_rate.load(std::memory_order_relaxed);
    const std::uint64_t latency = output.latency_frames.load(std::memory_order_relaxed);
    const std::uint64_t device = output.device_latency_frames.load(std::memory_order_relaxed);
    const auto waiting = [&](std::uint64_t frames) {
        return playing ? frames_to_ms(frames, rate) : 0;
    };
    if (output.paused.load(std::memory_order_relaxed) != 0) {
        return {position_ms_at(output, c), waiting(std::max(latency, device))};
    }
    const std::uint64_t floor = std::min(c, output.position_floor.load(std::memory_order_relaxed));
    // Nothing handed since the floor (the ring was emptied for it): its first frame is heard the
    // device's delay after it is handed.
    if (c == floor) {
        return {position_ms_at(output, floor), waiting(std::max(latency, device))};
    }
    // The frame at the floor is heard once `latency` frames have been handed after it.
    if (c - floor >= latency) {
        return {position_ms_at(output, c - latency), 0};
    }
    return {position_ms_at(output, floor), waiting(floor + latency - c)};
}

std::uint64_t handed_position_ms(const OutputShared& output) {
    return position_ms_at(output, output.frames_played.load(std::memory_order_relaxed));
}

}  // namespace zuno::audio
