// Analysis frames: golden levels and bands, the byte layout, the beat rules, and the thread's
// subscription handling.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <mutex>
#include <numbers>
#include <thread>

#include "analysis/analysis_thread.hpp"
#include "analysis/analyzer.hpp"
#include "zuno/testing/eventually.hpp"

namespace zuno::audio::analysis {
namespace {

using namespace std::chrono_literals;

// Puts one value in both channels. `f` is called once per frame in rising order, which matters to
// callers whose function keeps state, such as the noise generator of the beat test.
std::vector<float> stereo(std::size_t frames, const std::function<float(std::size_t)>& f) {
    std::vector<float> v(2 * frames);
    for (std::size_t i = 0; i < frames; ++i) {
        v[2 * i] = v[2 * i + 1] = f(i);
    }
    return v;
}

// A 48 kHz tap holding the given samples from the start of the stream. The constructor activates
// it before pushing, as activation voids earlier contents.
struct Tapped {
    AnalysisTap tap{48000};
    Tapped(const std::vector<float>& samples) {
        set_tap_active(tap, true);
        push_to_analysis_tap(tap, 0, samples);
    }
};

TEST(AnalysisFrames, GoldenLevelsAndBands) {
    auto analyzer = Analyzer::create(48000, 30, false);
    ASSERT_NE(analyzer, nullptr);
    {
        // 2048 stereo frames are 4096 samples, exactly one window, so 4096 is the one end position
        // that uses them all.
        Tapped t(stereo(2048, [](std::size_t) { return 0.0f; }));
        const auto frame = analyzer->analyze_window(t.tap, 4096);
        ASSERT_TRUE(frame.has_value());
        EXPECT_EQ(frame->rms, 0) << "silence";
        EXPECT_EQ(frame->peak, 0);
        for (auto b : frame->bands) {
            EXPECT_EQ(b, 0);
        }
    }
    {
        // The sign flips every 24 frames, a 1 kHz square wave at 48 kHz. Each sample has magnitude
        // 1, so the RMS equals the peak and both reach 255.
        Tapped t(stereo(2048, [](std::size_t i) { return (i / 24) % 2 ? 1.0f : -1.0f; }));
        const auto frame = analyzer->analyze_window(t.tap, 4096);
        ASSERT_TRUE(frame.has_value());
        EXPECT_EQ(frame->peak, 255) << "full-scale square";
        EXPECT_EQ(frame->rms, 255);
    }
    {
        Tapped t(stereo(2048, [](std::size_t i) {
            return static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * 1000.0 * i / 48000));
        }));
        const auto frame = analyzer->analyze_window(t.tap, 4096);
        ASSERT_TRUE(frame.has_value());
        // 1 kHz is bin 42.7: the band that holds it is the loudest.
        const auto& table = analyzer->bands();
        // A bin is 48000 / 2048 = 23.44 Hz wide, which puts 1000 Hz between bins 42 and 43. The
        // condition below asks whether a band's inclusive range touches either bin; if several do,
        // the last one is kept.
        std::size_t holder = 0;
        for (std::size_t j = 0; j < kBands; ++j) {
            if (table[j].lo <= 43 && 42 <= table[j].hi) {
                holder = j;
            }
        }
        const auto loudest =
            std::max_element(frame->bands.begin(), frame->bands.end()) - frame->bands.begin();
        EXPECT_EQ(static_cast<std::size_t>(loudest), holder);
        EXPECT_GT(frame->bands[holder], 200);
        EXPECT_LT(frame->bands[kBands - 1], frame->bands[holder] / 2);
    }
}

TEST(AnalysisFrames, BandTableAtFortyEightKilohertz) {
    const auto table = band_table(48000);
    EXPECT_EQ(table.front().lo, 2u) << "30 Hz is bin 1.28, rounded up";
    EXPECT_EQ(table.back().hi, 1022u) << "the top edge 1024 is clamped to 1023, minus 1";
    // At a rate of 60 the highest usable frequency is 30 Hz, the same as the lower edge, so the
    // whole range shrinks to one point.
    const auto low = band_table(60);
    EXPECT_EQ(low.front().centre, low.back().centre) << "every band at 30 Hz at 60 Hz and below";
}

TEST(AnalysisFrames, EncodedLayout) {
    AnalysisFrame frame;
    // Four different bytes, so any wrong byte order shows up in the comparison.
    frame.sequence = 0x01020304;
    frame.rms = 7;
    frame.peak = 9;
    frame.bands[0] = 11;
    frame.bands[47] = 13;
    frame.beat = true;
    auto bytes = frame.encode();
    // One byte each for the version, flags, RMS, peak and band count plus four for the sequence
    // make 9; the 48 bands follow, so band 47 is byte 9 + 47 = 56.
    ASSERT_EQ(bytes.size(), 57u);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1], 1) << "beat, no waveform";
    EXPECT_EQ((std::vector<std::uint8_t>(bytes.begin() + 2, bytes.begin() + 6)),
              (std::vector<std::uint8_t>{4, 3, 2, 1}))
        << "sequence little-endian";
    EXPECT_EQ(bytes[6], 7);
    EXPECT_EQ(bytes[7], 9);
    EXPECT_EQ(bytes[8], 48);
    EXPECT_EQ(bytes[9], 11);
    EXPECT_EQ(bytes[56], 13);
    frame.beat = false;
    std::array<std::int8_t, kWaveformPoints> wave{};
    wave[0] = -1;
    wave[511] = 127;
    frame.waveform = wave;
    bytes = frame.encode();
    // The waveform adds 512 signed bytes after the bands: point 0 is byte 57 and point 511 is byte
    // 568.
    ASSERT_EQ(bytes.size(), 569u);
    // The flag bits add up: 1 for a beat, 2 for a waveform, 4 for a lead. The beat was cleared
    // above, so only 2 remains here.
    EXPECT_EQ(bytes[1], 2);
    EXPECT_EQ(bytes[57], 0xff) << "two's complement";
    EXPECT_EQ(bytes[568], 127);
    // The lead goes after the waveform, at byte 569, so adding it moves none of the earlier
    // fields.
    frame.lead_us = 0x0a0b0c0d;
    bytes = frame.encode();
    ASSERT_EQ(bytes.size(), 573u);
    EXPECT_EQ(bytes[1], 6) << "waveform and lead";
    EXPECT_EQ(bytes[568], 127);
    EXPECT_EQ((std::vector<std::uint8_t>(bytes.begin() + 569, bytes.end())),
              (std::vector<std::uint8_t>{0x0d, 0x0c, 0x0b, 0x0a}))
        << "lead little-endian, last";
}

TEST(AnalysisFrames, BeatNeedsEightFramesAndHolds) {
    auto analyzer = Analyzer::create(48000, 30, false);
    ASSERT_NE(analyzer, nullptr);
    EXPECT_EQ(analyzer->hold_length(), 5u) << "ceil(30 × 0.15)";
    // 120 × 0.15 = 18 exactly, so nothing is rounded up. A rate of 0 gives a hold of 0.
    EXPECT_EQ(Analyzer::create(48000, 120, false)->hold_length(), 18u) << "fps as received";
    EXPECT_EQ(Analyzer::create(48000, 0, false)->hold_length(), 0u);
    // Alternate silence and loud noise: every loud frame has a large flux.
    std::vector<bool> beats;
    // Kept outside the loop, so successive loud frames get different noise, yet each run of the
    // test produces the same samples.
    std::uint32_t seed = 1;
    for (int f = 0; f < 20; ++f) {
        const bool loud = f % 2 == 1;
        // Each round has a fresh tap with the same window position. Only the analyzer carries
        // anything from one frame to the next: its sequence number, beat history and hold.
        Tapped t(stereo(2048, [&](std::size_t) {
            // Unsigned arithmetic wraps modulo 2^32 by definition, and this generator relies on
            // it.
            seed = seed * 1664525u + 1013904223u;
            // The top 24 bits fit a float exactly. They run from 0 to 16777215, so dividing by
            // 8388608 and subtracting 1 gives values from -1 up to just below 1.
            return loud ? static_cast<float>(seed >> 8) / 8388608.0f - 1.0f : 0.0f;
        }));
        const auto frame = analyzer->analyze_window(t.tap, 4096);
        ASSERT_TRUE(frame.has_value());
        EXPECT_EQ(frame->sequence, static_cast<std::uint32_t>(f));
        beats.push_back(frame->beat);
    }
    // Indices 0 to 6 are the first seven frames. Index 7, the eighth, is a loud one and the
    // earliest that may carry a beat.
    for (int f = 0; f < 7; ++f) {
        EXPECT_FALSE(beats[f]) << "no beat in the first 7 frames: " << f;
    }
    const auto first = std::find(beats.begin(), beats.end(), true) - beats.begin();
    // With no beat at all the search ends at 20, and this fails instead of letting the loop below
    // pass without checking anything.
    ASSERT_LT(first, 20);
    // With a first beat at 7 this checks frames 8 to 12. Of these, 9 and 11 are loud, so it is the
    // hold that keeps them from being beats.
    for (int f = static_cast<int>(first) + 1; f <= first + 5 && f < 20; ++f) {
        EXPECT_FALSE(beats[f]) << "held for 5 frames after a beat: " << f;
    }
}

TEST(AnalysisFrames, MissingOrOverwrittenWindowsGiveNothing) {
    auto analyzer = Analyzer::create(48000, 30, false);
    Tapped t(stereo(2048, [](std::size_t) { return 0.1f; }));
    // The tap ends at sample 4096; this window would need one stereo frame more.
    EXPECT_FALSE(analyzer->analyze_window(t.tap, 4098)) << "not written yet";
    // A window is 4096 samples long, so one that ends at 2000 would begin before sample 0.
    EXPECT_FALSE(analyzer->analyze_window(t.tap, 2000)) << "before the stream start";
    set_tap_active(t.tap, true);  // reactivation voids what was written
    EXPECT_FALSE(analyzer->analyze_window(t.tap, 4096));
}

TEST(AnalysisThread, SendsFramesToTheSubscriberAndStops) {
    auto [tx, rx] = make_channel<AnalysisCommand>();
    auto tap = std::make_shared<AnalysisTap>(48000);
    auto output = std::make_shared<OutputShared>();
    output->sample_rate = 48000;
    output->frames_played = 4096;  // audible frame 4096: window 3072..5120
    struct Got {
        std::mutex m;
        std::vector<std::size_t> sizes;
    };
    auto got = std::make_shared<Got>();
    auto sink =
        std::make_shared<const std::function<bool(std::span<const std::vector<std::uint8_t>>)>>(
            [got](std::span<const std::vector<std::uint8_t>> frames) {
                std::lock_guard lock(got->m);
                for (const auto& bytes : frames) {
                    got->sizes.push_back(bytes.size());
                }
                return true;
            });
    auto worker = start_analysis_thread(rx, tap, output);
    ASSERT_TRUE(worker.has_value());
    ASSERT_TRUE(tx.send(analysis_commands::Subscribe{1, 30, 7, sink}));
    // The samples must not be pushed until the subscription has activated the tap. The wait is
    // limited to 200 × 5 ms, one second.
    for (int i = 0; i < 200 && tap->active.load() == 0; ++i) {
        std::this_thread::sleep_for(5ms);
    }
    push_to_analysis_tap(*tap, 0, stereo(6000, [](std::size_t) { return 0.2f; }));
    for (int i = 0; i < 200; ++i) {
        // Sleeping before taking the lock leaves the sink free to store its frame in the meantime.
        std::this_thread::sleep_for(5ms);
        std::lock_guard lock(got->m);
        if (!got->sizes.empty()) {
            break;
        }
    }
    ASSERT_TRUE(tx.send(analysis_commands::Unsubscribe{99}));  // another id: nothing changes
    ASSERT_TRUE(zuno::testing::eventually([&] { return tx.waiting_receivers() == 1; }))
        << "the thread took the command and waits again";
    // Subscriber 7 is still there, so the tap has to stay active.
    EXPECT_EQ(tap->active.load(), 1);
    ASSERT_TRUE(tx.send(analysis_commands::Unsubscribe{7}));
    ASSERT_TRUE(tx.send(analysis_commands::Shutdown{}));
    stop_audio_thread(std::move(*worker), 2);
    // The lock is still needed: stop_audio_thread also returns when its limit passes, and the
    // thread may then be running.
    std::lock_guard lock(got->m);
    ASSERT_FALSE(got->sizes.empty());
    EXPECT_EQ(got->sizes.front(), 569u + 4) << "waveform requested, and the lead";
    EXPECT_EQ(got->sizes.size(), 1u) << "one frame while the audible position stands still";
    EXPECT_EQ(tap->buffer.load(), nullptr) << "the block is released at the end";
}

}  // namespace
}  // namespace zuno::audio::analysis
