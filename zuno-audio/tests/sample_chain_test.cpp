// One production step of the sample chain on synthetic packets.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "chain/sample_chain.hpp"
#include "synthetic_source.hpp"
#include "zuno/domain/contained.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::audio::chain {
namespace {

using audio::testing::run_to_end;
using audio::testing::SyntheticSource;

// Both rates are 48 kHz, so no converter is built and nothing is discarded: output frame n is
// source frame n. The tests that use it can therefore compare samples by index.
TrackChain stereo_chain(float gain_db = 0.0f) {
    ChainSetup setup;
    setup.source_rate = 48000;
    setup.device_rate = 48000;
    setup.channel_mask = 3;
    setup.gain_db = gain_db;
    return *make_track_chain(setup);
}

// The sine runs over the interleaved index, not the frame, so left and right differ in nearly
// every frame and swapped or merged channels would break an exact comparison. With an amplitude
// below 1 the clamp never touches it.
std::vector<float> ramp_samples(std::size_t frames, float amplitude) {
    std::vector<float> v(frames * 2);
    for (std::size_t i = 0; i < v.size(); ++i) {
        v[i] = amplitude * static_cast<float>(std::sin(0.001 * static_cast<double>(i) * 7.0));
    }
    return v;
}

// 5000 frames in packets of 1152 make four full packets and one of 392, so the short last packet
// has to come through as well. The vectors are compared with ==, without tolerance: at 0 dB
// neither gain nor limiter may alter a single bit.
TEST(SampleChain, StereoAtUnityPassesBitExact) {
    auto chain = stereo_chain();
    const auto input = ramp_samples(5000, 0.99f);
    SyntheticSource source(input, 2, 1152, 3);
    EXPECT_EQ(run_to_end(chain, source), input);
    EXPECT_TRUE(chain.ended);
}

// Non-finite samples become silence, while finite ones outside the range are clamped to ±1. The
// finite check has to win over the clamp: clamped first, inf would come out as 1.0 instead of 0.0.
TEST(SampleChain, SamplesAreMadeFiniteAndClamped) {
    auto chain = stereo_chain();
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    SyntheticSource source({1.5f, -3.0f, nan, inf, -inf, 0.25f}, 2, 16, 3);
    const auto out = run_to_end(chain, source);
    EXPECT_EQ(out, (std::vector<float>{1.0f, -1.0f, 0.0f, 0.0f, 0.0f, 0.25f}));
}

TEST(SampleChain, GainGlidesOverTenTwentyFourFrames) {
    auto chain = stereo_chain(0.0f);
    update_replay_gain(chain, -6.0f);
    const float target = static_cast<float>(std::pow(10.0f, -6.0f / 20.0f));
    // The ramp fields are read before any decoding because the run uses them up: step returns to 0
    // and db_high drops to the new gain. For −6 dB the target is about 0.5012 and the step about
    // −0.000487 per frame.
    EXPECT_FLOAT_EQ(chain.gain.target, target);
    EXPECT_FLOAT_EQ(chain.gain.step, (target - 1.0f) / 1024.0f);
    EXPECT_EQ(chain.gain.db_high, 0.0f) << "the higher of the old and new gains";
    SyntheticSource source(std::vector<float>(2 * 3000, 0.5f), 2, 512, 3);
    const auto out = run_to_end(chain, source);
    ASSERT_EQ(out.size(), 6000u);
    // The run has already set step to 0, so the expected value is plain 0.5. The tolerance leaves
    // room for a first frame that is already one step down, which is about 0.00024 at this level.
    EXPECT_NEAR(out[0], 0.5f * (1.0f + chain.gain.step * 0), 1e-3);
    EXPECT_LT(out[2 * 511], out[0]) << "still gliding inside the first packet";
    // Frame f has taken f + 1 steps, so frame 1022 is still one step above the target and frame
    // 1023 lands on it. The glide covers exactly two 512-frame packets, so its state has to
    // survive from one packet to the next.
    EXPECT_GT(out[2 * 1022], 0.5f * target) << "not there before frame 1024";
    EXPECT_FLOAT_EQ(out[2 * 1023], 0.5f * target) << "at the target by frame 1024";
    EXPECT_FLOAT_EQ(out[2 * 2999], 0.5f * target);
    EXPECT_EQ(chain.gain.step, 0.0f);
    EXPECT_EQ(chain.gain.db_high, -6.0f) << "settles once the ramp has ended";
}

TEST(SampleChain, TinyGainChangesDoNotStartARamp) {
    auto chain = stereo_chain(-3.0f);
    update_replay_gain(chain, -3.0f + 1e-8f);
    EXPECT_EQ(chain.gain.step, 0.0f);
    EXPECT_EQ(chain.gain.db, -3.0f);
}

TEST(SampleChain, LimiterDecision) {
    struct Case {
        std::uint32_t channels;
        std::uint32_t mask;
        float gain_db;
        float level;
        bool limited;
        const char* reason;
    };
    // The limiter turns on when gain plus downmix headroom is above 0 dB. For 5.1 the headroom is
    // about 3.01 dB: at 0 dB gain the sum is positive, at −3.5 dB it is about −0.49 and the
    // limiter stays off.
    const Case cases[] = {
        {2, 0x3, 0.0f, 0.95f, false, "stereo at 0 dB keeps its peaks"},
        {2, 0x3, 1.0f, 0.95f, true, "any positive gain turns it on"},
        {6, 0x3F, 0.0f, 0.9f, true, "5.1 headroom of 3 dB turns it on at 0 dB"},
        {6, 0x3F, -3.5f, 0.9f, false, "enough negative gain covers the headroom"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        ChainSetup setup;
        setup.source_rate = setup.device_rate = 48000;
        setup.channel_mask = c.mask;
        setup.gain_db = c.gain_db;
        auto chain = *make_track_chain(setup);
        SyntheticSource source(std::vector<float>(c.channels * 64, c.level), c.channels, 64,
                               c.mask);
        const auto out = run_to_end(chain, source);
        // 64 frames give 128 samples for six channels as well as for two, since the chain's output
        // is stereo.
        ASSERT_EQ(out.size(), 128u);
        const float gain = static_cast<float>(std::pow(10.0, c.gain_db / 20.0));
        float raw = c.level * gain;
        // With equal levels in all channels the weights add up to 1 + 2 × 0.7071 = 2.4142, and
        // dividing by 1.7071 leaves 1.4142 times the level. The low-frequency channel adds nothing
        // to the sum.
        if (c.channels == 6) {
            // front + centre + rear, each scaled by 1/1.7071068
            raw = (c.level + 2 * 0.70710677f * c.level) / 1.7071068f * gain;
        }
        // Samples up to 0.89 pass unchanged; above that, tanh squeezes the excess into the
        // remaining 0.11, so the result stays below 1. Stereo at 0.95 and +1 dB has a raw value of
        // about 1.066 and comes out near 0.991. The unlimited 0.95 row lies above the knee too, so
        // it would fail if the limiter ran.
        if (c.limited) {
            const float w = 1.0f - 0.89f;
            const float expected = raw > 0.89f ? 0.89f + w * std::tanh((raw - 0.89f) / w) : raw;
            EXPECT_NEAR(out[0], expected, 1e-6);
            EXPECT_LT(out[0], 1.0f);
        } else {
            EXPECT_NEAR(out[0], raw, 1e-6);
        }
    }
}

// One chain is fed from three sources in turn, calling the decode step directly, because each
// source has a fixed channel count. The variant index tells which kind of downmix plan is active:
// 1 for the stereo buffer, 2 for 5.1.
TEST(SampleChain, LayoutChangeMidStreamGetsANewPlan) {
    auto chain = stereo_chain();
    std::vector<float> samples(2 * 10, 0.5f);
    std::vector<float> six(6 * 10, 0.5f);
    SyntheticSource first(samples, 2, 10, 3);
    std::vector<float> chunk;
    ASSERT_TRUE(decode_chunk_guarded(chain, first, chunk));
    EXPECT_EQ(chain.downmix.index(), 1u);
    SyntheticSource second(six, 6, 10, 0x3F);
    ASSERT_TRUE(decode_chunk_guarded(chain, second, chunk));
    EXPECT_EQ(chain.downmix.index(), 2u);
    // 20 × log10(2.4142 / 1.7071), the most that full-scale 5.1 input can exceed 1 after the
    // downmix.
    EXPECT_NEAR(chain.headroom_db, 3.0103f, 1e-3);
    // A buffer without a mask keeps the track's layout: never mono mid-track.
    SyntheticSource third(six, 6, 10, 0);
    ASSERT_TRUE(decode_chunk_guarded(chain, third, chunk));
    EXPECT_EQ(chain.channel_mask, 0x3Fu);
}

// Mask 0 leaves the track's two-channel layout in force although the buffer holds one channel, so
// each sample is written to left and right.
TEST(SampleChain, MonoBufferUnderATwoChannelLayoutFeedsBothSides) {
    auto chain = stereo_chain();
    SyntheticSource source({0.1f, 0.2f, 0.3f}, 1, 3, 0);
    EXPECT_EQ(run_to_end(chain, source), (std::vector<float>{0.1f, 0.1f, 0.2f, 0.2f, 0.3f, 0.3f}));
}

// Each frame carries its own index divided by 1000, so the first output value shows where the cut
// fell. The skip of 150 uses up the first packet of 100 whole and 50 frames of the second, leaving
// 250.
TEST(SampleChain, SeekRemainderDropsSourceFramesAcrossPackets) {
    auto chain = stereo_chain();
    chain.source_skip_frames = 150;
    std::vector<float> input(2 * 400);
    for (std::size_t f = 0; f < 400; ++f) {
        input[2 * f] = input[2 * f + 1] = static_cast<float>(f) / 1000.0f;
    }
    SyntheticSource source(input, 2, 100, 3);
    const auto out = run_to_end(chain, source);
    ASSERT_EQ(out.size(), 2u * 250);
    EXPECT_FLOAT_EQ(out[0], 0.150f);
    EXPECT_EQ(chain.source_skip_frames, 0u);
}

TEST(SampleChain, RangeEndCutsExactlyAtTheBudget) {
    struct Case {
        std::uint64_t budget;
        std::uint64_t discard;
        std::size_t packet;
        const char* reason;
    };
    // In the last row the discard takes packet one and 20 frames of packet two; frames 120 to 619
    // follow, so the final sample is 0.0619.
    const Case cases[] = {
        {1000, 0, 300, "budget ends inside the fourth packet"},
        {900, 0, 300, "budget ends on a packet boundary"},
        {1, 0, 300, "the smallest budget"},
        {500, 120, 100, "discarded frames do not count toward the budget"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        auto chain = stereo_chain();
        chain.range_budget = c.budget;
        chain.output_discard_frames = c.discard;
        // The input is longer than any budget plus discard, so it is the budget that ends the
        // chain, not the end of the stream.
        std::vector<float> input(2 * 5000);
        for (std::size_t f = 0; f < 5000; ++f) {
            input[2 * f] = input[2 * f + 1] = static_cast<float>(f) / 10000.0f;
        }
        SyntheticSource source(input, 2, c.packet, 3);
        const auto out = run_to_end(chain, source);
        EXPECT_EQ(out.size(), 2 * c.budget);
        EXPECT_FLOAT_EQ(out[0], static_cast<float>(c.discard) / 10000.0f);
        EXPECT_FLOAT_EQ(out[out.size() - 1],
                        static_cast<float>(c.discard + c.budget - 1) / 10000.0f);
        EXPECT_TRUE(chain.ended);
        EXPECT_EQ(chain.range_frames_out, c.budget);
    }
}

// An exception from the source must not leave the guarded call: it comes back as a Panicked error
// and marks the chain as poisoned. The containment depth has to return to 0 on this path too. A
// later call on the same chain fails with its own message, which tells it apart from a second
// exception.
TEST(SampleChain, PanicPoisonsTheTrack) {
    zuno::testing::ScopedRecordingSink sink;
    auto chain = stereo_chain();
    SyntheticSource source(std::vector<float>(200, 0.1f), 2, 50, 3);
    source.throw_on_next();
    std::vector<float> chunk;
    auto first = decode_chunk_guarded(chain, source, chunk);
    ASSERT_FALSE(first);
    EXPECT_EQ(audio_error_text(first.error()),
              "The decoder panicked on this file: decoder exploded");
    EXPECT_TRUE(chain.poisoned);
    EXPECT_EQ(domain::contained_depth(), 0u);
    EXPECT_TRUE(
        sink->has_message("A parser or decoder panicked on a file; the panic was contained"));
    auto second = decode_chunk_guarded(chain, source, chunk);
    ASSERT_FALSE(second);
    EXPECT_EQ(std::get<audio_errors::Panicked>(second.error().value()).message,
              "track poisoned by an earlier panic");
}

// An error the source returns, unlike one it throws, reaches the caller unchanged and does not
// poison the chain.
TEST(SampleChain, SourceErrorsPassThrough) {
    struct Failing : PacketSource {
        std::expected<PacketStep, AudioError> next_packet() override {
            return std::unexpected(audio_errors::TooManyDecodeErrors{});
        }
    } source;
    auto chain = stereo_chain();
    // Starts non-empty so that the check below proves the chunk is cleared even when decoding
    // fails.
    std::vector<float> chunk{1.0f};
    auto r = decode_chunk_guarded(chain, source, chunk);
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().is<audio_errors::TooManyDecodeErrors>());
    EXPECT_TRUE(chunk.empty());
    EXPECT_FALSE(chain.poisoned);
}

TEST(SampleChain, IntegerFormatsConvertByFullScale) {
    // The buffer handed out refers to plane and data, so both are members and outlive the call to
    // next_packet. plane points into this same object; a copy would still point at the original's
    // samples.
    struct Source : PacketSource {
        std::int16_t data[4] = {16384, -32768, 0, 32767};
        const void* plane = data;
        bool done = false;
        std::expected<PacketStep, AudioError> next_packet() override {
            if (done) {
                return PacketStep{PacketStepKind::EndOfStream, {}};
            }
            done = true;
            DecodedBuffer b{
                SampleFormat::S16, false, 2, 2, 3, std::span<const void* const>(&plane, 1)};
            return PacketStep{PacketStepKind::Audio, b};
        }
    } source;
    auto chain = stereo_chain();
    // The divisor is 32768 for both signs: −32768 reaches exactly −1.0, while 32767 stays just
    // below 1.0.
    EXPECT_EQ(run_to_end(chain, source),
              (std::vector<float>{0.5f, -1.0f, 0.0f, 32767.0f / 32768.0f}));
}

TEST(RangeStart, DiscardAndSeekTarget) {
    struct Case {
        std::uint32_t source, device;
        std::uint8_t quality;
        double start_s;
        double target_s;
        std::uint64_t discard;
        const char* reason;
    };
    // With r = 48000/44100 ≈ 1.0884, balanced gives ⌊69.66⌋ = 69 and the pre-roll ⌊557.28⌋ = 557.
    // The two parts are rounded down separately, as the last row shows: 69.66 + 239.46 is 309.12,
    // yet the discard is 69 + 239 = 308. There the start lies at source frame 220.5, which leaves
    // 220 whole frames for pre-roll.
    const Case cases[] = {
        {44100, 44100, 1, 30.0, 30.0, 0, "no converter: no pre-roll, no discard"},
        {44100, 48000, 1, 30.0, 30.0 - 512.0 / 44100, 69 + 557,
         "balanced: ⌊128·r/2⌋ plus 512 pre-roll frames converted"},
        {44100, 48000, 2, 30.0, 30.0 - 512.0 / 44100, 139 + 557, "high: sinc 256"},
        {44100, 48000, 0, 30.0, 30.0 - 512.0 / 44100, 4 + 557, "fast: L counts as 8"},
        {44100, 48000, 1, 0.0, 0.0, 69, "a range at 0 still drops the converter's delay"},
        {44100, 48000, 1, 0.005, 0.005 - 220.0 / 44100, 69 + 239,
         "pre-roll limited to the 220 frames before the start"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        ChainSetup setup;
        setup.source_rate = c.source;
        setup.device_rate = c.device;
        setup.quality = c.quality;
        auto chain = *make_track_chain(setup);
        const auto plan = plan_range_start(chain, c.start_s);
        EXPECT_NEAR(plan.seek_target_s, c.target_s, 1e-12);
        EXPECT_EQ(plan.discard_frames, c.discard);
    }
}

TEST(RangeStart, TheConverterDelayIsDroppedOnceAfterASeek) {
    ChainSetup setup;
    setup.source_rate = 44100;
    setup.device_rate = 48000;
    auto chain = *make_track_chain(setup);
    // 64 input frames of delay × r = 69.66, rounded to nearest here, whereas the range plan rounds
    // the same delay down to 69.
    EXPECT_EQ(chain.output_discard_frames, 70u) << "whole file: the delay, rounded";
    restart_chain_after_seek(chain);
    EXPECT_EQ(chain.output_discard_frames, 70u) << "a reset converter delays again";
    const auto plan = plan_range_start(chain, 30.0);
    // The plan's 69 + 557 = 626 frames already contain the delay; added to the 70 in place it
    // would cut 696 and lose the start of the range.
    set_range_discard(chain, plan.discard_frames);
    EXPECT_EQ(chain.output_discard_frames, plan.discard_frames)
        << "the range discard replaces the delay: not dropped twice";
}

TEST(SampleChain, ConvertedTrackEndsWithItsTail) {
    // 44.1 → 48 kHz, a length that leaves a partial block: the last source frame is heard.
    ChainSetup setup;
    setup.source_rate = 44100;
    setup.device_rate = 48000;
    setup.quality = 1;
    // The converter takes blocks of 1024, so 5000 frames fill four and leave 904. These still have
    // to be pushed through, along with enough input after them to cover the converter's delay.
    const std::size_t frames = 5000;
    setup.expected_frames = frames * 48000 / 44100;
    auto chain = *make_track_chain(setup);
    std::vector<float> input(2 * frames, 0.0f);
    input[2 * (frames - 1)] = input[2 * (frames - 1) + 1] = 1.0f;  // impulse on the last frame
    SyntheticSource source(input, 2, 1152, 3);
    const auto out = run_to_end(chain, source);
    ASSERT_EQ(out.size() / 2, *setup.expected_frames);
    // The impulse sits at output (frames − 1) × r = 5441.1; the output stops at 5442 frames.
    std::size_t peak = 0;
    for (std::size_t f = 0; f < out.size() / 2; ++f) {
        if (std::fabs(out[2 * f]) > std::fabs(out[2 * peak])) {
            peak = f;
        }
    }
    // Frame 5441 is the last one of the output, so an end that came even one frame early would
    // lose the peak.
    EXPECT_EQ(peak, 5441u);
}

// The expected length can shorten the converter's tail but must not lengthen it: 4410 decoded
// frames × 48000/44100 give 4800, whatever the 480000 declared.
TEST(SampleChain, TruncatedDecodeIsNotPaddedToTheDeclaredLength) {
    ChainSetup setup;
    setup.source_rate = 44100;
    setup.device_rate = 48000;
    setup.expected_frames = 48000 * 10;  // declares ten seconds
    auto chain = *make_track_chain(setup);
    SyntheticSource source(std::vector<float>(2 * 4410, 0.1f), 2, 1152, 3);  // holds 0.1 s
    const auto out = run_to_end(chain, source);
    EXPECT_EQ(out.size() / 2, 4800u);
}

}  // namespace
}  // namespace zuno::audio::chain
