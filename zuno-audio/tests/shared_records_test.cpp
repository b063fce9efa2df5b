// The audible position, gain-ramp hand-over and the analysis tap.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "analysis/analyzer.hpp"
#include "output_shared.hpp"
#include "zuno/audio/analysis_records.hpp"

namespace zuno::audio {
namespace {

// Each row loads an OutputShared with frame counts and checks the millisecond position: frames
// played, less the latency unless paused, raised to the seek floor, capped at frames played, then
// measured from a track start. The reading tests add how long that position stands still. The
// later tests cover a gain ramp handed over by generation number and a sample tap that stores
// nothing until set_tap_active gives it a block.
TEST(AudiblePosition, Table) {
    struct Case {
        std::uint32_t rate;
        std::uint64_t played, latency, floor, prev_start;
        std::int64_t track_start;
        bool paused;
        std::uint64_t expected_ms;
        const char* reason;
    };
    // In the seek floor row, 48000 played less 48000 latency is 0, raised to 24000, which is 500
    // ms. In the joined track rows the audible frame decides the start: 96000 is past 72000, so
    // 24000 frames count, while 60000 is not, so all of them count from prev_track_start.
    const Case cases[] = {
        {0, 48000, 0, 0, 0, -1, false, 0, "no output: always 0"},
        {48000, 48000, 0, 0, 0, -1, false, 1000, "one second played"},
        {48000, 48000, 4800, 0, 0, -1, false, 900, "latency not yet heard"},
        {48000, 48000, 4800, 0, 0, -1, true, 1000, "paused: the latency has drained"},
        {48000, 1000, 4800, 0, 0, -1, false, 0, "latency larger than frames played"},
        {48000, 48000, 48000, 24000, 0, -1, false, 500, "the seek floor bounds the position"},
        {48000, 48000, 0, 96000, 0, -1, false, 1000, "the floor never passes frames played"},
        {48000, 96000, 0, 0, 48000, -1, false, 1000, "-1 measures from the previous start"},
        {48000, 96000, 0, 0, 0, 72000, false, 500, "a joined track that became audible"},
        {48000, 60000, 0, 0, 0, 72000, false, 1250, "a joined track not yet reached"},
        {48000, 24, 0, 0, 0, -1, false, 1, "rounds to the nearest millisecond (0.5 ms up)"},
        {48000, 23, 0, 0, 0, -1, false, 0, "rounds down below half"},
        {1, std::numeric_limits<std::uint64_t>::max() - 1, 0, 0, 0, -1, true,
         std::numeric_limits<std::uint64_t>::max(), "a result past 64 bits saturates"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        OutputShared out;
        out.sample_rate = c.rate;
        out.frames_played = c.played;
        out.latency_frames = c.latency;
        out.position_floor = c.floor;
        out.prev_track_start = c.prev_start;
        out.track_start = c.track_start;
        out.paused = c.paused ? 1 : 0;
        EXPECT_EQ(audible_position_ms(out), c.expected_ms);
    }
}

// The position holds at the floor until the frames handed over less the latency catch up, and
// runs_in_ms is the time left. In the second row 48960 - 4800 is 44160, which is 3840 frames short
// of 48000, or 80 ms. With latency_frames at 0 after a gap, the wait comes from
// device_latency_frames.
TEST(AudibleReading, TheWaitBeforeThePositionRunsOn) {
    struct Case {
        std::uint64_t played, latency, device, floor;
        bool paused, playing;
        std::uint64_t position_ms, runs_in_ms;
        const char* reason;
    };
    // 48 frames a millisecond; the device delays what it is handed by 100 ms.
    const Case cases[] = {
        {96000, 4800, 4800, 48000, false, true, 1900, 0,
         "running: the latency behind what was handed"},
        {48960, 4800, 4800, 48000, false, true, 1000, 80,
         "20 ms handed after a seek: 80 ms still to wait"},
        {52800, 4800, 4800, 48000, false, true, 1000, 0, "the seek's first frame heard just now"},
        {48000, 0, 4800, 48000, false, true, 1000, 100,
         "a seek with nothing handed yet, after a gap of silence: the device's delay"},
        {48960, 4800, 4800, 48000, false, false, 1000, 0, "paused by the engine: nothing runs on"},
        {960, 4800, 4800, 0, false, true, 0, 80, "a track's start waits the same way"},
        {48000, 0, 0, 48000, false, true, 1000, 0, "no latency: it runs at once"},
        {48000, 4800, 4800, 0, true, true, 1000, 100, "a resume the output has yet to take"},
        {48000, 4800, 4800, 0, true, false, 1000, 0, "paused: where the sound stopped"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        OutputShared out;
        out.sample_rate = 48000;
        out.frames_played = c.played;
        out.latency_frames = c.latency;
        out.device_latency_frames = c.device;
        out.position_floor = c.floor;
        out.paused = c.paused ? 1 : 0;
        const auto reading = audible_reading(out, c.playing);
        EXPECT_EQ(reading.position_ms, c.position_ms);
        EXPECT_EQ(reading.runs_in_ms, c.runs_in_ms);
        EXPECT_EQ(reading.position_ms, audible_position_ms(out)) << "the same position";
        // Only frames_played moves here, so rows still at their floor are left out: with
        // latency_frames staying 0, the row after a gap of silence would read 1200 where the rule
        // gives 1100. In the second row 58560 - 4800 is 53760 frames, or 1120 ms: 1000 plus 200
        // less the 80 waited.
        if (c.playing && !c.paused && c.played != c.floor) {
            // The reader's rule (the position plus the time since it runs on, never less) meets
            // the reading taken once the device has been handed 200 ms more.
            out.frames_played = c.played + 9600;
            const auto later = audible_reading(out, true);
            EXPECT_EQ(later.position_ms, c.position_ms + (200 - c.runs_in_ms));
            EXPECT_EQ(later.runs_in_ms, 0u);
        }
    }
    OutputShared none;
    EXPECT_EQ(audible_reading(none, true).runs_in_ms, 0u) << "no output: nothing to wait for";
}

TEST(GainRamp, PublishWritesFieldsThenBumpsTheGeneration) {
    GainRamp ramp;
    publish_gain_ramp(ramp, std::numeric_limits<float>::quiet_NaN(), 0.0f, 4410, true);
    EXPECT_EQ(ramp.generation.load(), 1u);
    // NaN never equals itself, so EXPECT_EQ could not show that the start arrived unchanged.
    EXPECT_TRUE(std::isnan(ramp.start.load()));
    EXPECT_EQ(ramp.target.load(), 0.0f);
    EXPECT_EQ(ramp.length_frames.load(), 4410u);
    EXPECT_EQ(ramp.pause_at_end.load(), 1);
    // Publishing leaves this field alone, so 1 against 0 shows a ramp published but not yet
    // applied.
    EXPECT_EQ(ramp.applied_generation.load(), 0u);
}

TEST(AnalysisTap, CapacityIsThreeSecondsRoundedUpToAPowerOfTwo) {
    struct Case {
        std::uint32_t rate;
        std::uint64_t capacity;
        const char* reason;
    };
    // Three seconds at 48000 are 144000 samples, more than 2^17 (131072), hence 2^18. At 4000 the
    // 12000 samples round up to 16384 by themselves, so the row with rate 0 is the one that
    // depends on the floor.
    const Case cases[] = {
        {48000, 262144, "144000 samples round up to 2^18"},
        {44100, 262144, "132300 samples round up to 2^18"},
        {96000, 524288, "288000 samples round up to 2^19"},
        {4000, 16384, "the floor of 16384 samples"},
        {0, 16384, "no rate still gets the floor"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(analysis_tap_capacity(c.rate), c.capacity);
        AnalysisTap tap(c.rate);
        EXPECT_EQ(tap.capacity, c.capacity);
        EXPECT_EQ(tap.buffer.load(), nullptr) << "no block until a subscription activates it";
        analysis::set_tap_active(tap, true);
        EXPECT_EQ(tap.buffer.load()->mask, c.capacity - 1);
    }
}

TEST(AnalysisTap, WritesRunsAndStartsANewRunOnAGap) {
    AnalysisTap tap(48000);
    const std::vector<float> run = {0.1f, 0.2f, 0.3f, 0.4f};
    push_to_analysis_tap(tap, 0, run);
    EXPECT_EQ(tap.write_end.load(), 0u) << "inactive tap stores nothing";
    analysis::set_tap_active(tap, true);
    // write_end is one past the last sample: 10 plus 4 is 14. A push continues the run when it
    // begins exactly there, as the next one does.
    push_to_analysis_tap(tap, 10, run);
    EXPECT_EQ(tap.first_index.load(), 10);
    EXPECT_EQ(tap.write_end.load(), 14u);
    push_to_analysis_tap(tap, 14, run);
    EXPECT_EQ(tap.first_index.load(), 10) << "a continuing run keeps its start";
    EXPECT_EQ(tap.write_end.load(), 18u);
    push_to_analysis_tap(tap, 100, run);
    EXPECT_EQ(tap.first_index.load(), 100) << "a gap starts a new run";
    push_to_analysis_tap(tap, 104, {});
    EXPECT_EQ(tap.write_end.load(), 104u) << "an empty run changes nothing";
    // Indexes wrap around the block.
    const std::uint64_t wrap = tap.capacity - 2;
    // The capacity is 262144, so the run starts at 262142: two samples fill the last slots and two
    // land in 0 and 1, while write_end counts on unwrapped to 262146.
    push_to_analysis_tap(tap, wrap, run);
    const auto block = tap.buffer.load();
    EXPECT_EQ(block->samples[wrap].load(), 0.1f);
    EXPECT_EQ(block->samples[0].load(), 0.3f);
    EXPECT_EQ(block->samples[1].load(), 0.4f);
    // The block goes without a call to set_tap_active. With a block in place, the push at 0 would
    // start a new run and move write_end to 4.
    tap.buffer.store(nullptr);
    push_to_analysis_tap(tap, 0, run);
    EXPECT_EQ(tap.write_end.load(), wrap + 4) << "no block installed: nothing written";
}

}  // namespace
}  // namespace zuno::audio
