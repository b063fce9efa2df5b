// Fading out and closing on a decoder state whose output never answers (a stopped device):
// the waits end at their limits, and the shared records are left as the next track needs.
#include <gtest/gtest.h>

#include <memory>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "decode/decode_internal.hpp"
#include "decode/decoder_state.hpp"
#include "fixtures.hpp"
#include "output/data_callback.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::audio::decode {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Stands in for everything around a decoder state: it holds the ring's reading end, the command
// sender and the event receiver. None of them is served, so the code under test meets an output
// that does not react, while its channels stay connected.
class Closing : public ::testing::Test {
  protected:
    // The tone is generated once for the whole suite, by the sox program, which must be installed.
    static void SetUpTestSuite() {
        dir_ = std::make_unique<testing::FixtureDir>();
        ASSERT_TRUE(dir_->run("sox -n -r 48000 -c 2 -b 16 tone.flac synth 1 sine 440 vol 0.5"));
    }
    static void TearDownTestSuite() { dir_.reset(); }

    // A state with a track open and a quarter second waiting in a ring nobody reads.
    DecoderState make_state(bool with_samples = true) {
        auto [producer, consumer] = output::make_sample_ring(48000);
        // Another call replaces the ends kept from the previous one, so a test that builds several
        // states uses them one after the other.
        consumer_.emplace(std::move(consumer));
        auto [cmd_tx, cmd_rx] = make_channel<DecoderCommand>();
        auto [ev_tx, ev_rx] = make_channel<DecodeEvent>();
        commands_ = std::move(cmd_tx);
        events_ = std::move(ev_rx);
        auto shared = std::make_shared<OutputShared>();
        shared->sample_rate = 48000;
        DecoderState state(DecodeThreadSetup{std::move(producer),
                                             std::move(cmd_rx),
                                             std::move(ev_tx),
                                             {},
                                             std::make_shared<AnalysisTap>(48000),
                                             shared,
                                             48000,
                                             {}});
        TrackSpec spec;
        spec.path = dir_->path("tone.flac");
        auto opened = open_track_decoder(48000, 1, {}, spec, 1);
        EXPECT_TRUE(opened.has_value());
        // The check above does not stop a function that returns a value, so the result is tested
        // again before it is used.
        if (opened) {
            state.current = std::move(opened->decoder);
        }
        if (with_samples) {
            // 24000 interleaved samples are 12000 stereo frames, 250 ms at 48 kHz.
            std::vector<float> samples(24000, 0.25f);
            EXPECT_EQ(state.ring.push(samples), samples.size());
            // The samples went straight into the ring, past the decoder's own code, so the count
            // is set by hand to match.
            state.written = samples.size();
        }
        return state;
    }

    static std::chrono::milliseconds elapsed_since(Clock::time_point start) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    }

    static inline std::unique_ptr<testing::FixtureDir> dir_;
    std::optional<output::RingConsumer> consumer_;
    Sender<DecoderCommand> commands_;
    Receiver<DecodeEvent> events_;
};

TEST_F(Closing, FadeOutRequestsTheRampAndWaitsAtMostFadePlus100ms) {
    DecoderState state = make_state();
    // 48000 × 120 / 1000 = 5760. With the extra 100 ms that gives the 220 ms limit checked below.
    EXPECT_EQ(state.fade_frames, 5760u) << "120 ms at 48 kHz";
    const auto start = Clock::now();
    fade_out_current(state);
    const auto took = elapsed_since(start);
    EXPECT_LT(took, 220ms + 400ms) << "the limit is 220 ms, with slack for a loaded machine";
    const GainRamp& fade = state.shared->fade;
    // The count rises from 0 to 1, which marks one new ramp request.
    EXPECT_EQ(fade.generation.load(), 1u);
    EXPECT_TRUE(std::isnan(fade.start.load())) << "from the current level";
    EXPECT_EQ(fade.target.load(), 0.0f);
    EXPECT_EQ(fade.length_frames.load(), 5760u);
    EXPECT_EQ(fade.pause_at_end.load(), 0);
    EXPECT_TRUE(state.current.has_value()) << "no track changes";
}

TEST_F(Closing, FadeOutCases) {
    struct Row {
        const char* why;
        bool paused;
        std::uint32_t fade_frames;
        bool samples;
        std::uint32_t generation;  // after the call
        float target;
        std::uint32_t length;
    };
    // In the paused row the expected values are those of an untouched ramp: generation 0, target
    // 1, length 0. The other two rows make one request each and differ in why the wait is short:
    // no fade to wait for, or nothing left in the ring.
    const Row rows[] = {
        {"paused: nothing is requested", true, 5760, true, 0, 1.0f, 0},
        {"fade length 0: the level drops at once", false, 0, true, 1, 0.0f, 0},
        {"drained ring: returns at once after the request", false, 5760, false, 1, 0.0f, 5760},
    };
    for (const Row& row : rows) {
        DecoderState state = make_state(row.samples);
        state.shared->paused = row.paused ? 1 : 0;
        state.fade_frames = row.fade_frames;
        const auto start = Clock::now();
        fade_out_current(state);
        // Below the 220 ms of a full fade wait, so a row with the 5760-frame fade must have
        // returned early. With length 0 the limit is the extra 100 ms alone.
        EXPECT_LT(elapsed_since(start), 150ms) << row.why;
        EXPECT_EQ(state.shared->fade.generation.load(), row.generation) << row.why;
        EXPECT_EQ(state.shared->fade.target.load(), row.target) << row.why;
        EXPECT_EQ(state.shared->fade.length_frames.load(), row.length) << row.why;
    }
}

TEST_F(Closing, CloseGivesUpOnAnUnansweredFlushAndResetsThePosition) {
    // Captures log records and must exist before the close, which logs the skipped packets.
    zuno::testing::ScopedRecordingSink sink;
    DecoderState state = make_state();
    // A count above zero makes the close report the skipped packets; the count further down
    // expects exactly one such record.
    state.current->counters.skipped_packets = 2;
    // These fields, and the decoder's own below, get values unlike their reset state, so a field
    // the close forgot would show.
    state.shared->frames_played = 777;
    state.shared->track_start = 4096;
    state.shared->prev_track_start = 12;
    state.shared->position_floor = 99;
    state.pending_next.emplace(PendingNext{TrackSpec{}, 2, 0});
    state.notice.emplace(StartNotice{});
    state.chunk.assign(100, 0.5f);
    state.pushed = 10;
    state.track_base = 5;

    const auto start = Clock::now();
    close_current_track(state);
    const auto took = elapsed_since(start);
    // The lower bound shows that the close really waited for an answer to its flush. The nominal
    // time is 50 × 2 ms = 100 ms.
    EXPECT_GE(took, 90ms) << "50 polls of 2 ms";
    EXPECT_LT(took, 100ms + 400ms);

    EXPECT_FALSE(state.current);
    const auto records = sink->records();
    EXPECT_EQ(
        std::count_if(records.begin(), records.end(),
                      [](const auto& r) { return r.message == "skipped undecodable packets"; }),
        1);
    EXPECT_FALSE(state.pending_next);
    EXPECT_FALSE(state.notice);
    EXPECT_TRUE(state.chunk.empty());
    EXPECT_EQ(state.pushed, 0u);
    EXPECT_EQ(state.written, 0u);
    EXPECT_EQ(state.track_base, 0u);
    const OutputShared& shared = *state.shared;
    // Reset to -1 and not to 0, which is itself a frame number.
    EXPECT_EQ(shared.track_start.load(), -1);
    EXPECT_EQ(shared.frames_played.load(), 0u);
    EXPECT_EQ(shared.prev_track_start.load(), 0u);
    EXPECT_EQ(shared.position_floor.load(), 0u);
    // The output is left paused, so nothing plays between the close and the next track.
    EXPECT_EQ(shared.paused.load(), 1);
    EXPECT_EQ(shared.flush.load(), 1) << "still waiting for a callback";
    EXPECT_EQ(shared.fade.start.load(), 1.0f) << "unity, so the next track starts at full level";
    EXPECT_EQ(shared.fade.target.load(), 1.0f);
    EXPECT_EQ(shared.fade.length_frames.load(), 0u);
}

// The output takes a flush whenever it next runs, which can be long after the decode thread
// stopped waiting (a stream the server has not started yet, a slow server): by then the new
// track's first samples are queued behind the old ones.
TEST_F(Closing, AFlushTakenAfterTheWaitKeepsWhatWasPushedAfterTheRequest) {
    // The ring starts empty, so it holds exactly the 8000 old samples when the flush is requested
    // and 6000 new ones after that.
    DecoderState state = make_state(false);
    ASSERT_EQ(state.ring.push(std::vector<float>(8000, 0.25f)), 8000u);
    flush_output(state);
    ASSERT_EQ(state.shared->flush.load(), 1) << "nobody answered the 50 polls";
    std::vector<float> next_track(6000);
    for (std::size_t i = 0; i < next_track.size(); ++i) {
        // Multiples of 1/8192 are exact in a float, so the output can be compared for equality.
        // They run from 1/8192 to about 0.73 and are never 0, which keeps them apart from silence.
        next_track[i] = static_cast<float>(i + 1) / 8192.0f;
    }
    ASSERT_EQ(state.ring.push(next_track), next_track.size());

    // A paused output reads nothing from the ring, so the pause has to be lifted for the new
    // samples to be heard.
    state.shared->paused = 0;
    // The output comes to life only here, long after the flush was requested. It takes over the
    // fixture's reading end, which must not be used afterwards.
    output::CallbackState callback(std::move(*consumer_), state.shared, 48000);
    // There is room for 200 samples more than are queued. The filler -9 is no valid output, so any
    // place the callback left unwritten would be noticed.
    std::vector<float> heard(next_track.size() + 200, -9.0f);
    output::output_data_callback(callback, heard, std::nullopt);
    EXPECT_EQ(state.shared->flush.load(), 0);
    EXPECT_TRUE(std::equal(next_track.begin(), next_track.end(), heard.begin()))
        << "every sample pushed after the request is played, from the first";
    // Once the ring has run dry, the callback fills the rest with zeros. Old samples left behind
    // would appear here as 0.25 or shift the new ones.
    EXPECT_TRUE(std::all_of(heard.begin() + static_cast<std::ptrdiff_t>(next_track.size()),
                            heard.end(), [](float x) { return x == 0.0f; }))
        << "and none of the old track";
}

TEST_F(Closing, AFlushTakenInTimeEmptiesTheRing) {
    DecoderState state = make_state(false);
    ASSERT_EQ(state.ring.push(std::vector<float>(8000, 0.25f)), 8000u);
    state.shared->paused = 1;  // a paused output reads nothing, yet still takes the flush
    output::CallbackState callback(std::move(*consumer_), state.shared, 48000);
    // Written by the test and read by the device thread, so it has to be atomic.
    std::atomic<bool> stop{false};
    std::thread device([&] {
        // 960 samples are 480 stereo frames, 10 ms of sound. The callback runs about once a
        // millisecond, often enough to answer within the 50 polls of 2 ms.
        std::vector<float> buffer(960);
        while (!stop) {
            output::output_data_callback(callback, buffer, std::nullopt);
            std::this_thread::sleep_for(1ms);
        }
    });
    flush_output(state);
    stop = true;
    // The callback state belongs to the device thread until it is joined; only then may the ring
    // be read here.
    device.join();
    EXPECT_EQ(state.shared->flush.load(), 0) << "taken while the decode thread waited";
    EXPECT_EQ(callback.ring.available(), 0u);
}

TEST(DecodeArithmetic, FramesAndMilliseconds) {
    struct Row {
        const char* why;
        std::uint32_t ms;
        std::uint32_t rate;
        std::uint32_t frames;
    };
    // Fractions of a frame are dropped: 1 ms at 44100 is 44.1 frames, so 44. In the third row
    // 89478 × 48000 = 4294944000 still fits in 32 bits, while one millisecond more would not. At a
    // rate of 1000 a millisecond is one frame, so the largest input comes back unchanged.
    const Row rows[] = {
        {"plain", 120, 48000, 5760},
        {"rounds down", 1, 44100, 44},
        {"just below the limit", 89478, 48000, 4294944},
        {"huge fade saturates", 4294967295u, 48000, 4294967295u},
        {"product exactly 1000 x 2^32", 4294967295u, 1000, 4294967295u},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ms_to_frames_saturating(row.ms, row.rate), row.frames) << row.why;
    }
    EXPECT_EQ(played_ms(44101, 0, 44100), 1000u) << "1000.02 rounds down";
    // 22072 frames at 44100 are 500.5 ms less a thousandth, so the result is rounded down.
    EXPECT_EQ(played_ms(22050 + 22, 0, 44100), 500u);
    EXPECT_EQ(played_ms(441, 0, 882), 500u) << "exactly half a second";
    EXPECT_EQ(played_ms(1, 0, 2000), 1u) << "0.5 ms rounds half up";
    // The base lies past the position; a plain unsigned subtraction would wrap to a huge time, so
    // the result is held at 0.
    EXPECT_EQ(played_ms(10, 20, 48000), 0u) << "a join before the base";
    EXPECT_EQ(played_ms(10, 0, 0), 0u) << "no rate";
    // At one frame a second each frame counts 1000 ms, far beyond 64 bits here, so the largest
    // value is returned.
    EXPECT_EQ(played_ms(~std::uint64_t{0}, 0, 1), ~std::uint64_t{0}) << "saturates";
}

}  // namespace
}  // namespace zuno::audio::decode
