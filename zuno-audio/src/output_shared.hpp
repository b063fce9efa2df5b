#pragma once
// The state shared between the engine, the decode thread, the analysis thread and the output
// callback. Every field two threads touch is atomic. A gain ramp is handed over under a
// sequence lock: its one writer makes `sequence` odd, stores the fields, increments
// `generation` and makes `sequence` even again; the reader keeps what it read only when
// `sequence` was even and unchanged around its reads, so it never mixes two ramps.
#include <atomic>
#include <cstdint>
#include <optional>

namespace zuno::audio {

struct GainRamp {
    std::atomic<std::uint32_t> generation{0};
    std::atomic<std::uint32_t> sequence{0};  // odd while the writer stores the fields
    std::atomic<std::uint32_t> applied_generation{0};
    std::atomic<float> start{1.0f};  // NaN = from the callback's current gain
    std::atomic<float> target{1.0f};
    std::atomic<std::uint32_t> length_frames{0};  // 0 = jump at once
    std::atomic<std::uint8_t> pause_at_end{0};
};

// Writer side of a ramp hand-over; each ramp has one writer thread.
void publish_gain_ramp(GainRamp& ramp, float start, float target, std::uint32_t length_frames,
                       bool pause_at_end);

// One posted ramp as the reader takes it: every field from the same publication.
struct PostedRamp {
    std::uint32_t generation = 0;
    float start = 1.0f;
    float target = 1.0f;
    std::uint32_t length_frames = 0;
};

// Reader side: the ramp posted after generation `seen`, or nothing when there is none or the
// writer is storing one right now (the caller keeps its ramp and looks again next time).
// Lock-free and bounded, for the output callback.
std::optional<PostedRamp> read_posted_ramp(const GainRamp& ramp, std::uint32_t seen);

struct OutputShared {
    std::atomic<std::uint64_t> frames_played{0};
    std::atomic<std::uint64_t> underruns{0};
    std::atomic<std::uint64_t> prev_track_start{0};
    std::atomic<std::int64_t> track_start{-1};  // -1 = no joined next track
    std::atomic<std::uint64_t> latency_frames{0};
    // The device's own delay as last measured: how long a frame handed now takes to be heard.
    // Unlike `latency_frames` (the handed frames not yet heard) a gap of silence leaves it be.
    std::atomic<std::uint64_t> device_latency_frames{0};
    std::atomic<std::uint64_t> position_floor{0};
    GainRamp fade;
    GainRamp sleep_fade;
    std::atomic<float> volume{1.0f};
    std::atomic<std::uint32_t> sample_rate{0};  // 0 = no output
    std::atomic<std::uint8_t> paused{0};
    std::atomic<std::uint8_t> flush{0};
    // The producer's push count when the flush was asked for: the callback discards only what
    // was queued before it, so a flush taken late never eats the samples pushed after it.
    std::atomic<std::uint64_t> flush_mark{0};
    // Steady-clock instant (ns) by which the device will have played the last frame the
    // callback handed it, from the library's timing; 0 = not known. Written by the callback.
    std::atomic<std::uint64_t> played_out_at_ns{0};
};

// Writer side of a flush (the decode thread): the mark first, then the flag.
void request_flush(OutputShared& output, std::uint64_t pushed_samples);

// The audible frame count: frames given to the device less the latency while playing, never
// below the seek floor (nor above what was played).
std::uint64_t audible_frames(const OutputShared& output);

// Position in the current track, in milliseconds, rounded to the nearest.
std::uint64_t audible_position_ms(const OutputShared& output);

// The audible position and, while playing, how long it still stands still before it runs on:
// after a seek or a track's start the position waits at the seek floor until the device has
// played out what it held before, and so does a paused position that plays again (`playing`
// while the output is still paused: the decode side has yet to take the resume).
struct AudibleReading {
    std::uint64_t position_ms = 0;
    std::uint64_t runs_in_ms = 0;
};
AudibleReading audible_reading(const OutputShared& output, bool playing);

// Position in the current track of the last frame handed to the device, latency not deducted:
// where a track that has been handed over to its end stops once the device has played it.
std::uint64_t handed_position_ms(const OutputShared& output);

}  // namespace zuno::audio
