// The output data callback driven from the test thread in simulated time.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>

#include "output/data_callback.hpp"

namespace zuno::audio::output {
namespace {

constexpr std::uint32_t kRate = 48000;
// As the start value of a ramp it means "from the gain now in force": the pause fade below begins
// at 1.0 without being told so. NaN compares unequal even to itself, so code that receives it
// cannot detect it with ==.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Plays both ends of the ring on one thread: a test pushes samples through the producer, sets
// fields of the shared block, then runs the callback by hand and reads the same block back. The
// producer and the state are optional because both come from one ring, which exists only once the
// constructor body runs.
struct Rig {
    std::shared_ptr<OutputShared> shared = std::make_shared<OutputShared>();
    std::optional<RingProducer> producer;
    std::optional<CallbackState> state;

    Rig() {
        auto [p, c] = make_sample_ring(kRate);
        producer.emplace(std::move(p));
        shared->sample_rate = kRate;
        state.emplace(std::move(c), shared, kRate);
    }
    // Every sample gets the same value, so any change over the output comes from the callback's
    // gain. At most 12000 frames fit in an empty ring, and a failed ASSERT here leaves only this
    // helper, not the calling test.
    void push_ramp(std::size_t frames, float value = 0.5f) {
        std::vector<float> v(2 * frames, value);
        ASSERT_EQ(producer->push(v), v.size());
    }
    std::vector<float> call(std::size_t frames, std::optional<CallbackTiming> timing = {}) {
        // No test expects -9, so a sample the callback leaves unwritten shows up as a mismatch.
        std::vector<float> out(2 * frames, -9.0f);
        output_data_callback(*state, out, timing);
        return out;
    }
};

TEST(OutputCallback, RingHoldsAQuarterSecond) {
    EXPECT_EQ(sample_ring_capacity(48000), 24000u);
    auto [p, c] = make_sample_ring(48000);
    std::vector<float> lots(30000, 0.1f);
    // A quarter of 48000 is 12000 frames, or 24000 samples in stereo. A push larger than the free
    // room is taken in part, and the return value says how much.
    EXPECT_EQ(p.push(lots), 24000u);
    EXPECT_EQ(c.available(), 24000u);
    EXPECT_EQ(p.push(std::vector<float>(3, 0.1f)), 0u) << "full: nothing more, whole frames only";
}

TEST(OutputCallback, UnityPassesSamplesUnchangedAndCountsFrames) {
    Rig rig;
    std::vector<float> in(512);
    std::iota(in.begin(), in.end(), 0.0f);
    for (float& x : in) {
        x /= 1000.0f;
    }
    ASSERT_EQ(rig.producer->push(in), in.size());
    const auto out = rig.call(256);
    EXPECT_EQ(out, in);
    EXPECT_EQ(rig.shared->frames_played.load(), 256u);
    EXPECT_EQ(rig.shared->underruns.load(), 0u);
}

TEST(OutputCallback, VolumeScalesSteadyGain) {
    Rig rig;
    // Set after the callback state was built, yet the very first sample must already be 0.8 * 0.5
    // = 0.4, with no glide from the old volume.
    rig.shared->volume = 0.5f;
    rig.push_ramp(64, 0.8f);
    const auto out = rig.call(64);
    for (float x : out) {
        ASSERT_FLOAT_EQ(x, 0.4f);
    }
}

TEST(OutputCallback, PausedWritesSilenceAndReadsNothing) {
    Rig rig;
    rig.shared->paused = 1;
    rig.push_ramp(100);
    const auto out = rig.call(64);
    for (float x : out) {
        ASSERT_EQ(x, 0.0f);
    }
    // The ring counts samples and frames_played counts frames: the 100 frames pushed are 200
    // samples here.
    EXPECT_EQ(rig.state->ring.available(), 200u);
    EXPECT_EQ(rig.shared->frames_played.load(), 0u) << "no frames while paused";
    // The producer's running total marks how far the flush reaches. The request is only carried
    // out by the next callback, which also sets the flag back to 0.
    request_flush(*rig.shared, rig.producer->pushed_total());
    rig.call(64);
    EXPECT_EQ(rig.state->ring.available(), 0u) << "a flush while paused still empties the ring";
    EXPECT_EQ(rig.shared->flush.load(), 0);
}

TEST(OutputCallback, EmptyRingIsAnUnderrunWithSilence) {
    Rig rig;
    rig.shared->latency_frames = 900;
    rig.push_ramp(10);
    auto out = rig.call(64);
    // Ten frames are samples 0 to 19, so index 19 is the last real one and 20 the first of the
    // gap.
    EXPECT_EQ(out[19], 0.5f);
    EXPECT_EQ(out[20], 0.0f) << "the missing part is silence";
    EXPECT_EQ(rig.shared->underruns.load(), 1u);
    // Without timing the stored latency cannot be measured anew, so it drops by the 64 - 10 = 54
    // frames that were not there.
    EXPECT_EQ(rig.shared->latency_frames.load(), 900u - 54u) << "lowered by the missing frames";
    rig.call(64);
    EXPECT_EQ(rig.shared->underruns.load(), 2u);
    EXPECT_EQ(rig.shared->latency_frames.load(), 0u) << "nothing read: no latency";
    EXPECT_EQ(rig.shared->frames_played.load(), 10u);
}

TEST(OutputCallback, LatencyFromTheLibrarysTiming) {
    Rig rig;
    rig.push_ramp(256);
    // The times are in nanoseconds: 10 ms apart is 480 frames at 48 kHz, and the 256 frames of
    // this buffer come on top.
    rig.call(256, CallbackTiming{1'000'000'000, 1'010'000'000});
    EXPECT_EQ(rig.shared->latency_frames.load(), 480u + 256u);
    EXPECT_EQ(rig.shared->device_latency_frames.load(), 480u + 256u);
    rig.push_ramp(256);
    // Ten seconds would be 480000 frames; the cap holds it at 96000.
    rig.call(256, CallbackTiming{0, 10'000'000'000ull});
    EXPECT_EQ(rig.shared->latency_frames.load(), 2u * kRate) << "capped at two seconds";
    rig.call(256);
    EXPECT_EQ(rig.shared->latency_frames.load(), 0u) << "nothing read: nothing on its way";
    EXPECT_EQ(rig.shared->device_latency_frames.load(), 2u * kRate)
        << "a gap of silence leaves the device's delay";
}

TEST(OutputCallback, PauseFadeStopsExactlyAtZeroAndKeepsTheRest) {
    Rig rig;
    rig.push_ramp(1000, 1.0f);
    // A step of 1/128 is exact in single precision, so the ramp lands on 0 after 128 frames.
    publish_gain_ramp(rig.shared->fade, kNaN, 0.0f, 128, true);
    const auto out = rig.call(512);
    // Frames 0..127 fade down, the rest of the buffer is silence.
    EXPECT_FLOAT_EQ(out[0], 1.0f);
    // Index 2 * 64 is the left sample of frame 64, where the gain is 1 - 64/128 = 0.5. Frame 127
    // still has 1/128, and frame 128 starts at sample 256.
    EXPECT_FLOAT_EQ(out[2 * 64], 0.5f);
    EXPECT_GT(out[2 * 127], 0.0f);
    for (std::size_t i = 256; i < out.size(); ++i) {
        ASSERT_EQ(out[i], 0.0f) << i;
    }
    EXPECT_EQ(rig.shared->paused.load(), 1) << "paused once the fade reached 0";
    EXPECT_EQ(rig.shared->frames_played.load(), 128u);
    EXPECT_EQ(rig.state->ring.available(), 2u * 872) << "the samples after the fade stay queued";
    EXPECT_EQ(rig.shared->underruns.load(), 0u) << "the stop is not an underrun";
    EXPECT_EQ(rig.shared->fade.applied_generation.load(), rig.shared->fade.generation.load());
}

TEST(OutputCallback, ANewerFadeKeepsPlaying) {
    Rig rig;
    rig.push_ramp(1000, 1.0f);
    publish_gain_ramp(rig.shared->fade, kNaN, 0.0f, 200, true);
    rig.call(50);                                                 // halfway down
    // The last argument decides whether reaching the target pauses playback. This ramp replaces
    // one that would have paused, and the 300 frames after it outlast its 200, so the gain arrives
    // at 1.0. Both calls use 350 of the 1000 queued frames, so the ring never runs dry.
    publish_gain_ramp(rig.shared->fade, kNaN, 1.0f, 200, false);  // resume before the end
    rig.call(300);
    EXPECT_EQ(rig.shared->paused.load(), 0);
    EXPECT_FLOAT_EQ(rig.state->fade.current, 1.0f);
}

TEST(OutputCallback, SleepFadeIsResetWhilePaused) {
    Rig rig;
    rig.push_ramp(100, 1.0f);
    publish_gain_ramp(rig.shared->sleep_fade, kNaN, 0.0f, 1000, false);
    // Ten of 1000 frames bring the gain to about 0.99, enough to show that the ramp has begun.
    rig.call(10);
    EXPECT_LT(rig.state->sleep_fade.current, 1.0f);
    rig.shared->paused = 1;
    // The paused call puts both current and target back to 1 and leaves the generation marked as
    // applied, so the old ramp is not picked up again on resume.
    rig.call(10);
    EXPECT_EQ(rig.state->sleep_fade.current, 1.0f);
    EXPECT_EQ(rig.state->sleep_fade.target, 1.0f);
    EXPECT_EQ(rig.shared->sleep_fade.applied_generation.load(),
              rig.shared->sleep_fade.generation.load());
}

TEST(OutputCallback, JumpRampsApplyAtOnce) {
    Rig rig;
    rig.push_ramp(10, 1.0f);
    // With a length of 0 there is no step to compute: the given start value holds from the first
    // sample to the last.
    publish_gain_ramp(rig.shared->fade, 0.25f, 0.25f, 0, false);
    const auto out = rig.call(10);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_FLOAT_EQ(out[19], 0.25f);
}

}  // namespace
}  // namespace zuno::audio::output
