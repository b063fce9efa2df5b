// Frames sent ahead several to a message: consecutive frames one period apart, each the frame an
// analysis at its own moment would give, with the lead that places it on the output clock.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <mutex>
#include <numbers>

#include "analysis/analysis_thread.hpp"
#include "analysis/frame_batch.hpp"
#include "zuno/testing/eventually.hpp"

namespace zuno::audio::analysis {
namespace {

using Message = std::vector<std::vector<std::uint8_t>>;

// A tone whose pitch and loudness move, so that neighbouring windows give different frames
// and beats.
std::vector<float> moving_tone(std::size_t frames, std::uint32_t rate) {
    std::vector<float> v(2 * frames);
    double phase = 0.0;
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        // The phase is summed step by step, so the rising pitch leaves no jumps in the wave. At 48
        // kHz, 20000 frames sweep from 200 Hz to about 1450 Hz.
        phase += 2 * std::numbers::pi * (200.0 + 3000.0 * t) / rate;
        // Blocks of 2400 frames: one loud, then two quiet. At 48 kHz that is 50 ms at 0.9 and 100
        // ms at 0.15, which gives the beat detection rises to react to.
        const double gate = (i / 2400) % 3 == 0 ? 0.9 : 0.15;
        v[2 * i] = static_cast<float>(gate * std::sin(phase));
        v[2 * i + 1] = static_cast<float>(gate * std::sin(phase * 1.5));
    }
    return v;
}

// Reads the last four bytes, lowest first, so it is valid only for a frame encoded with a lead.
// Counting from the end works with and without a waveform. Each byte is widened before the shift,
// since a byte promoted to int and shifted by 24 could reach the sign bit.
std::uint32_t lead_of(const std::vector<std::uint8_t>& bytes) {
    const std::size_t at = bytes.size() - 4;
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// The sequence number sits in bytes 2 to 5, after the version byte and the flags, lowest byte
// first.
std::uint32_t sequence_of(const std::vector<std::uint8_t>& bytes) {
    return static_cast<std::uint32_t>(bytes[2]) | static_cast<std::uint32_t>(bytes[3]) << 8 |
           static_cast<std::uint32_t>(bytes[4]) << 16 | static_cast<std::uint32_t>(bytes[5]) << 24;
}

// What the frame for output frame `due` is when analysed on its own, with the given lead.
std::vector<std::uint8_t> reference_frame(Analyzer& reference, const AnalysisTap& tap,
                                          std::uint64_t due, std::uint32_t lead_us) {
    // The window is 2048 frames centred on `due`, and its end is given in interleaved samples,
    // hence the factor 2: for 4096 it ends at frame 5120, sample 10240. Each call also advances
    // the reference's sequence number and beat history, so calls must follow the order of the
    // frames under test, one call per frame.
    auto frame = reference.analyze_window(tap, (due + 1024) * 2);
    // An ASSERT cannot be used in a function that returns a value. The empty vector returned below
    // makes the caller's comparison fail without reading an empty optional.
    EXPECT_TRUE(frame.has_value()) << "the reference window " << due;
    if (!frame) {
        return {};
    }
    frame->lead_us = lead_us;
    return frame->encode();
}

// Each row fills a tap with `written` frames and takes two batches at the same audible frame. A
// second analyzer, fed one window at a time, supplies the expected bytes. The rows cover the
// rounding of frame positions and taps too short for a full message.
TEST(AnalysisBatches, FramesOfAMessageAreConsecutiveAndPlacedOnTheClock) {
    struct Row {
        const char* name;
        std::uint32_t rate;
        std::uint8_t fps;
        bool waveform;
        std::size_t written;  // frames in the tap
        std::vector<std::uint32_t> leads;
    };
    // Far enough into the stream for a whole window before it: the centred one is 3072 to 5120,
    // the one ending here 2048 to 4096.
    const std::uint64_t audible = 4096;
    const Row rows[] = {
        {"60 a second: ten frames",
         48000,
         60,
         false,
         20000,
         {0, 16667, 33333, 50000, 66667, 83333, 100000, 116667, 133333, 150000}},
        {"30 a second: five frames", 48000, 30, true, 20000, {0, 33333, 66667, 100000, 133333}},
        {"45 a second: seven frames, on whole output frames",
         48000,
         45,
         false,
         20000,
         {0, 22229, 44438, 66667, 88896, 111104, 133333}},
        {"20 a second: three frames", 48000, 20, false, 20000, {0, 50000, 100000}},
        {"44.1 kHz",
         44100,
         60,
         false,
         20000,
         {0, 16667, 33333, 50000, 66667, 83333, 100000, 116667, 133333, 150000}},
        // Frame 9's window ends at 4096 + 7200 + 1024 = 12320, frame 5's at 4096 + 4000 + 1024,
        // frame 3's at 4096 + 2400 + 1024.
        {"the tap holds nine windows",
         48000,
         60,
         false,
         12319,
         {0, 16667, 33333, 50000, 66667, 83333, 100000, 116667, 133333}},
        {"the tap holds five windows", 48000, 60, false, 9119, {0, 16667, 33333, 50000, 66667}},
        {"the tap holds three windows", 48000, 60, false, 7519, {0, 16667, 33333}},
        {"the tap ends at the audible frame", 48000, 60, false, 4096 + 1000, {0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        AnalysisTap tap(row.rate);
        // Activation comes before the push, because activating a tap voids what it already holds.
        set_tap_active(tap, true);
        push_to_analysis_tap(tap, 0, moving_tone(row.written, row.rate));
        auto analyzer = Analyzer::create(row.rate, row.fps, row.waveform);
        // The reference needs an analyzer of its own: sharing one would advance the sequence
        // number and beat history twice per frame.
        auto reference = Analyzer::create(row.rate, row.fps, row.waveform);
        ASSERT_TRUE(analyzer && reference);
        // Two messages in a row: the second goes on from the first's beat history and counter.
        for (int message = 0; message < 2; ++message) {
            const Message got = analyze_batch(*analyzer, tap, audible, row.rate, row.fps,
                                              frames_per_message(row.fps));
            // Stops the test on a wrong count, since the loop below indexes `row.leads` by the
            // same k.
            ASSERT_EQ(got.size(), row.leads.size());
            for (std::size_t k = 0; k < got.size(); ++k) {
                SCOPED_TRACE(k);
                const std::uint64_t due = due_frame(audible, k, row.rate, row.fps);
                // Positions are rounded from the start of the batch and not step by step, so
                // rounding errors do not add up. At 45 a second a period is 1066.67 frames: k = 1
                // gives 1067, k = 2 gives 2133, k = 3 gives exactly 3200.
                EXPECT_EQ(due, audible + static_cast<std::uint64_t>(std::llround(
                                             k * static_cast<double>(row.rate) / row.fps)));
                // The lead follows the rounded frame and not the ideal period: 1067 frames at 48
                // kHz are 22229 µs, where 1/45 s would be 22222.
                const auto lead = std::llround((due - audible) * 1e6 / row.rate);
                EXPECT_EQ(lead_of(got[k]), row.leads[k]);
                EXPECT_EQ(lead_of(got[k]), static_cast<std::uint32_t>(lead));
                // The counter runs on across messages: with ten frames each, frame 3 of the second
                // message has number 13.
                EXPECT_EQ(sequence_of(got[k]), message * got.size() + k) << "consecutive";
                // 57 bytes of header and bands, 512 more for a waveform, and 4 for the lead.
                EXPECT_EQ(got[k].size(), (row.waveform ? 569u : 57u) + 4);
                EXPECT_EQ(got[k][1] & 4, 4) << "the lead flag";
                // Only the last row gets here: 5096 frames are written, but the window centred on
                // 4096 needs 5120. The batch then holds a single frame, taken from the window that
                // ends at the audible frame.
                const bool fallback = row.leads.size() == 1 && row.written < audible + 1024;
                if (fallback) {
                    auto frame = reference->analyze_window(tap, audible * 2);
                    ASSERT_TRUE(frame.has_value());
                    // A lead of zero must still be set: it is encoded as four zero bytes with its
                    // flag, while an unset lead adds no bytes.
                    frame->lead_us = 0;
                    EXPECT_EQ(got[k], frame->encode()) << "the window ending at the audible frame";
                } else {
                    EXPECT_EQ(got[k], reference_frame(*reference, tap, due, row.leads[k]));
                }
            }
        }
    }
}

// The expected counts equal fps / 6 rounded down and held between 2 and 10: 47 gives 7 and 48
// gives 8, while 11 is raised from 1 to 2 and 120 is cut from 20 to 10.
TEST(AnalysisBatches, FramesPerMessage) {
    const std::pair<std::uint8_t, std::size_t> rows[] = {
        {0, 2},  {1, 2},  {11, 2}, {12, 2}, {17, 2}, {18, 3},  {29, 4},
        {30, 5}, {45, 7}, {47, 7}, {48, 8}, {59, 9}, {60, 10}, {120, 10},
    };
    for (const auto& [fps, count] : rows) {
        EXPECT_EQ(frames_per_message(fps), count) << static_cast<int>(fps);
    }
    EXPECT_EQ(due_frame(10, 3, 0, 60), 10u) << "no rate: no lead";
}

TEST(AnalysisBatches, WithoutARateAMessageHoldsOneFrame) {
    AnalysisTap tap(48000);
    set_tap_active(tap, true);
    push_to_analysis_tap(tap, 0, moving_tone(20000, 48000));
    auto analyzer = Analyzer::create(0, 60, false);
    ASSERT_TRUE(analyzer);
    // Four frames are requested, but with a rate of 0 they would all fall on frame 4096 with lead
    // 0, so one is enough.
    const Message got = analyze_batch(*analyzer, tap, 4096, 0, 60, 4);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(lead_of(got[0]), 0u);
}

TEST(AnalysisBatches, TheThreadSendsEachMessageFromTheAudibleFrame) {
    auto [tx, rx] = make_channel<AnalysisCommand>();
    auto tap = std::make_shared<AnalysisTap>(48000);
    auto output = std::make_shared<OutputShared>();
    output->sample_rate = 48000;
    output->frames_played = 4096;
    struct Got {
        std::mutex m;
        std::vector<Message> messages;
    };
    // Shared with the sink, so the record stays alive for as long as the analysis thread can still
    // call it.
    auto got = std::make_shared<Got>();
    auto sink =
        std::make_shared<const std::function<bool(std::span<const std::vector<std::uint8_t>>)>>(
            [got](std::span<const std::vector<std::uint8_t>> frames) {
                std::lock_guard lock(got->m);
                // The span only views the sender's buffers, so the frames are copied to outlast
                // the call.
                got->messages.emplace_back(frames.begin(), frames.end());
                return true;
            });
    auto count = [&] {
        std::lock_guard lock(got->m);
        return got->messages.size();
    };
    auto worker = start_analysis_thread(rx, tap, output);
    ASSERT_TRUE(worker.has_value());
    ASSERT_TRUE(tx.send(analysis_commands::Subscribe{0, 60, 3, sink}));
    // Samples pushed before the tap is active would not count, so the push waits until the thread
    // has taken the subscription.
    ASSERT_TRUE(zuno::testing::eventually([&] { return tap->active.load() == 1; }));
    // Enough for two messages of ten: the second's last window ends at 12096 + 7200 + 1024.
    const auto samples = moving_tone(24000, 48000);
    push_to_analysis_tap(*tap, 0, samples);
    // The clock may move only after the first message is in; otherwise that message could already
    // start at 12096.
    ASSERT_TRUE(zuno::testing::eventually([&] { return count() >= 1; }));
    // The clock moves on by ten periods: the next message starts at the new audible frame.
    output->frames_played = 4096 + 8000;
    ASSERT_TRUE(zuno::testing::eventually([&] { return count() >= 2; }));
    ASSERT_TRUE(tx.send(analysis_commands::Shutdown{}));
    stop_audio_thread(std::move(*worker), 2);

    // The reference reads the same samples from a tap of its own (the thread's was released).
    AnalysisTap copy(48000);
    set_tap_active(copy, true);
    push_to_analysis_tap(copy, 0, samples);
    // Same settings as the subscription: 60 a second, no waveform. It starts at sequence 0 and
    // runs through both messages in order, so its frames carry the numbers 0 to 19 and one
    // unbroken beat history.
    auto reference = Analyzer::create(48000, 60, false);
    std::lock_guard lock(got->m);
    ASSERT_EQ(got->messages.size(), 2u) << "nothing new is audible after the second";
    const std::uint64_t starts[] = {4096, 4096 + 8000};
    for (std::size_t m = 0; m < 2; ++m) {
        ASSERT_EQ(got->messages[m].size(), 10u);
        for (std::size_t k = 0; k < 10; ++k) {
            // One period is 48000 / 60 = 800 frames, so frame 3 lies 2400 frames after the start
            // and has a lead of 50000 µs.
            const std::uint64_t due = starts[m] + 800 * k;
            const auto lead = static_cast<std::uint32_t>(std::llround(800 * k * 1e6 / 48000));
            EXPECT_EQ(got->messages[m][k], reference_frame(*reference, copy, due, lead))
                << "message " << m << ", frame " << k;
        }
    }
}

}  // namespace
}  // namespace zuno::audio::analysis
