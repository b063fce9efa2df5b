// The decode thread played through the real output callback: gapless joins, crossfades and
// the transitions between tracks, on files made at test time.
#include <gtest/gtest.h>

#include <memory>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <latch>
#include <mutex>
#include <set>
#include <string>

#include "decode_rig.hpp"
#include "fixtures.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::audio::testing {
namespace {

namespace cmd = decoder_commands;
namespace ev = decode_events;

TrackSpec spec_of(const std::filesystem::path& path) {
    TrackSpec spec;
    spec.path = path;
    return spec;
}

double mean_square(const std::vector<float>& samples, std::size_t first, std::size_t count) {
    double sum = 0.0;
    for (std::size_t i = first; i < first + count; ++i) {
        sum += static_cast<double>(samples[i]) * samples[i];
    }
    return sum / static_cast<double>(count);
}

// A stereo tone at half scale split at odd frames into three FLAC files.
class GaplessFiles : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir_ = std::make_unique<FixtureDir>();
        ASSERT_TRUE(dir_->run("sox -n -r 44100 -c 2 -b 16 full.wav synth 3 sine 440 vol 0.5"));
        ASSERT_TRUE(dir_->run("sox full.wav a.flac trim 0 44101s"));
        ASSERT_TRUE(dir_->run("sox full.wav b.flac trim 44101s 50001s"));
        ASSERT_TRUE(dir_->run("sox full.wav c.flac trim 94102s"));
    }
    static void TearDownTestSuite() { dir_.reset(); }
    static std::filesystem::path file(const char* name) { return dir_->path(name); }
    static inline std::unique_ptr<FixtureDir> dir_;
};

constexpr std::uint64_t kJoinB = 44101;
constexpr std::uint64_t kJoinC = 44101 + 50001;
constexpr std::uint64_t kTotal = 3 * 44100;

// Plays a, b, c back to back. The output is held just before each join so that the next
// announcement can never come late, and, at the first join, to show that the start notice
// waits for the output and that a seek in that window is refused.
TEST_F(GaplessFiles, ThreeFilesJoinSampleForSample) {
    DecodeRig rig(44100);
    rig.hold_at(kJoinB - 1);
    rig.send(cmd::SetFade{0});
    rig.send(cmd::Load{spec_of(file("a.flac")), 1});
    rig.send(cmd::SetNext{spec_of(file("b.flac")), 1, 2, 0});
    EXPECT_EQ(rig.expect_event<ev::Opened>().load_id, 1u);

    ASSERT_TRUE(rig.wait_heard(kJoinB - 1));
    ASSERT_TRUE(rig.wait_ring_full());
    EXPECT_FALSE(rig.next_event(30ms)) << "the join is not audible yet";
    rig.send(cmd::Seek{0.1});
    EXPECT_FALSE(rig.expect_event<ev::Seeked>().ok) << "a seek before the join is heard fails";

    rig.hold_at(kJoinB + 100);
    const auto first = rig.expect_event<ev::NextStarted>();
    EXPECT_EQ(first.previous_load_id, 1u);
    EXPECT_EQ(first.load_id, 2u);
    EXPECT_EQ(first.spec.path, file("b.flac"));
    EXPECT_EQ(first.previous_played_ms, 1000u);  // 44101 frames at 44.1 kHz, rounded
    EXPECT_GE(rig.heard_frames(), kJoinB);
    EXPECT_EQ(rig.shared().prev_track_start.load(), kJoinB);
    EXPECT_EQ(rig.shared().track_start.load(), -1);

    rig.send(cmd::SetNext{spec_of(file("c.flac")), 2, 3, 0});
    rig.hold_at(std::nullopt);
    const auto second = rig.expect_event<ev::NextStarted>();
    EXPECT_EQ(second.previous_load_id, 2u);
    EXPECT_EQ(second.load_id, 3u);
    EXPECT_EQ(second.previous_played_ms, 1134u);  // 50001 frames
    EXPECT_EQ(rig.shared().prev_track_start.load(), kJoinC);
    EXPECT_EQ(rig.expect_event<ev::Ended>().load_id, 3u);

    const auto heard = rig.heard();
    const auto source = ffmpeg_f32(file("full.wav"));
    ASSERT_EQ(source.size(), 2 * kTotal);
    ASSERT_EQ(heard.size(), source.size());
    for (std::size_t i = 0; i < heard.size(); ++i) {
        ASSERT_EQ(heard[i], source[i]) << "sample " << i;
    }
    EXPECT_EQ(rig.shared().underruns.load(), 0u);
}

// At 44.1 → 48 kHz every file gives its expected count and nothing silent sits at a join.
TEST_F(GaplessFiles, ResampledJoinsKeepEveryFrame) {
    DecodeRig rig(48000);
    rig.hold_at(0);
    rig.send(cmd::SetFade{0});
    rig.send(cmd::Load{spec_of(file("a.flac")), 1});
    rig.send(cmd::SetNext{spec_of(file("b.flac")), 1, 2, 0});
    EXPECT_EQ(rig.expect_event<ev::Opened>().load_id, 1u);
    const std::uint64_t a = 44101ull * 48000 / 44100;
    const std::uint64_t b = 50001ull * 48000 / 44100;
    const std::uint64_t c = (kTotal - kJoinC) * 48000 / 44100;
    rig.hold_at(a + 10);
    EXPECT_EQ(rig.expect_event<ev::NextStarted>().load_id, 2u);
    rig.send(cmd::SetNext{spec_of(file("c.flac")), 2, 3, 0});
    rig.hold_at(std::nullopt);
    const auto second = rig.expect_event<ev::NextStarted>();
    EXPECT_EQ(second.load_id, 3u);
    EXPECT_EQ(rig.shared().prev_track_start.load(), a + b);
    EXPECT_EQ(rig.expect_event<ev::Ended>().load_id, 3u);

    const auto heard = rig.heard();
    ASSERT_EQ(heard.size() / 2, a + b + c);
    for (const std::uint64_t join : {a, a + b}) {
        for (std::uint64_t f = join - 3; f < join + 3; ++f) {
            const bool quiet =
                std::fabs(heard[2 * f]) < 1e-4f && std::fabs(heard[2 * f + 2]) < 1e-4f;
            EXPECT_FALSE(quiet) << "silence at frame " << f << " near the join at " << join;
            // Each file is converted alone, so its cut edge rings a little; a lost or an
            // inserted frame would jump by far more.
            EXPECT_LT(std::fabs(heard[2 * f + 2] - heard[2 * f]), 0.2f) << "step at " << f;
        }
    }
}

// A gate that the opener of the path listed in `slow` stops at: it signals `entered` and
// waits for `release`, so that the test can pile commands up behind the open.
struct SlowOpenGate {
    std::latch entered{1};
    std::latch release{1};
};

// Opens through the real opener, counting which paths it opened and the steps it made.
struct CountingOps {
    std::shared_ptr<std::mutex> mutex = std::make_shared<std::mutex>();
    std::shared_ptr<std::condition_variable> changed = std::make_shared<std::condition_variable>();
    std::shared_ptr<std::vector<std::string>> opened = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<std::uint64_t> steps = std::make_shared<std::uint64_t>(0);
    std::shared_ptr<std::atomic<int>> fail_after = std::make_shared<std::atomic<int>>(-1);
    std::uint64_t failing_load = 0;
    std::string slow;
    std::shared_ptr<SlowOpenGate> gate = std::make_shared<SlowOpenGate>();

    decode::TrackOps ops() const {
        decode::TrackOps o;
        o.open = [m = mutex, changed = changed, list = opened, slow = slow, gate = gate](
                     std::uint32_t rate, std::uint8_t q, const dsp::ReplayGainSettings& g,
                     const TrackSpec& spec, std::uint64_t id) {
            {
                std::lock_guard lock(*m);
                list->push_back(spec.path.filename().string());
            }
            changed->notify_all();
            if (!slow.empty() && spec.path.filename() == slow) {
                gate->entered.count_down();
                gate->release.wait();
            }
            return decode::open_track_decoder(rate, q, g, spec, id);
        };
        // Steps of `failing_load` fail once `fail_after` of them succeeded.
        o.step = [m = mutex, changed = changed, steps = steps, left = fail_after,
                  id = failing_load](decode::TrackDecoder& track,
                                     std::vector<float>& chunk) -> std::expected<void, AudioError> {
            {
                std::lock_guard lock(*m);
                ++*steps;
            }
            changed->notify_all();
            if (track.load_id == id && left->load() >= 0 && left->fetch_sub(1) == 0) {
                return std::unexpected(
                    audio_errors::Decode{SourceError{"test", 1, "broken", nullptr}});
            }
            return decode::decode_track_chunk(track, chunk);
        };
        return o;
    }
    std::vector<std::string> list() const {
        std::lock_guard lock(*mutex);
        return *opened;
    }
    std::uint64_t steps_made() const {
        std::lock_guard lock(*mutex);
        return *steps;
    }
    // Waits until `n` paths were opened; the count then (less on time-out).
    std::size_t wait_opens(std::size_t n) const {
        std::unique_lock lock(*mutex);
        changed->wait_for(lock, 5s, [&] { return opened->size() >= n; });
        return opened->size();
    }
};

// Two tones of equal RMS: 6 s at 440 Hz and 7 s at 660 Hz, at 16 kHz.
class CrossfadeFiles : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir_ = std::make_unique<FixtureDir>();
        ASSERT_TRUE(dir_->run("sox -n -r 16000 -c 2 -b 16 a.flac synth 6 sine 440 vol 0.5"));
        ASSERT_TRUE(dir_->run("sox -n -r 16000 -c 2 -b 16 b.flac synth 7 sine 660 vol 0.5"));
    }
    static void TearDownTestSuite() { dir_.reset(); }
    static std::filesystem::path file(const char* name) { return dir_->path(name); }
    static inline std::unique_ptr<FixtureDir> dir_;
};

constexpr std::uint32_t kRate16 = 16000;

// A 10 s crossfade after a 6 s track is cut to 3 s; the summed power stays level throughout.
TEST_F(CrossfadeFiles, TenSecondsNextToSixLastThreeAtEqualPower) {
    DecodeRig rig(kRate16);
    rig.send(cmd::SetFade{0});
    rig.send(cmd::Load{spec_of(file("a.flac")), 1});
    rig.send(cmd::SetNext{spec_of(file("b.flac")), 1, 2, 10000});
    EXPECT_EQ(rig.expect_event<ev::Opened>().duration_ms, 6000u);
    const auto started = rig.expect_event<ev::NextStarted>();
    EXPECT_EQ(started.load_id, 2u);
    EXPECT_EQ(started.previous_played_ms, 3000u) << "the fade starts 3 s before the end";
    EXPECT_EQ(rig.expect_event<ev::Ended>().load_id, 2u);

    const auto heard = rig.heard();
    ASSERT_EQ(heard.size() / 2, (6 + 7 - 3) * kRate16) << "3 s of the two overlap";
    const double tone = mean_square(heard, 0, 2 * kRate16);
    constexpr std::size_t kWindow = 2 * 800;  // 50 ms
    for (std::size_t at = 0; at + kWindow <= heard.size(); at += kWindow) {
        const double db = 10.0 * std::log10(mean_square(heard, at, kWindow) / tone);
        ASSERT_LT(std::fabs(db), 0.5) << "power off by " << db << " dB at frame " << at / 2;
    }
}

// A seek while the crossfade is set up but not yet mixing cancels it; the next track waits
// and fades in again from the new position's end.
TEST_F(CrossfadeFiles, SeekDuringCrossfadeCancelsIt) {
    DecodeRig rig(kRate16);
    rig.hold_at(30000);  // the decoder then stands within the set-up lead of the fade start
    rig.send(cmd::SetFade{0});
    rig.send(cmd::Load{spec_of(file("a.flac")), 1});
    rig.send(cmd::SetNext{spec_of(file("b.flac")), 1, 2, 3000});
    EXPECT_EQ(rig.expect_event<ev::Opened>().load_id, 1u);
    ASSERT_TRUE(rig.wait_heard(30000));
    ASSERT_TRUE(rig.wait_ring_full());
    rig.send(cmd::Seek{1.0});
    EXPECT_TRUE(rig.expect_event<ev::Seeked>().ok);
    EXPECT_EQ(rig.shared().frames_played.load(), kRate16);
    rig.hold_at(std::nullopt);
    const auto started = rig.expect_event<ev::NextStarted>();
    EXPECT_EQ(started.load_id, 2u);
    EXPECT_EQ(rig.expect_event<ev::Ended>().load_id, 2u);
    EXPECT_FALSE(rig.next_event(20ms)) << "one NextStarted and one Ended only";

    const auto heard = rig.heard();
    const std::uint64_t after_seek = 6 * kRate16 - kRate16;
    ASSERT_EQ(heard.size() / 2, 30000 + after_seek + 7 * kRate16 - 3 * kRate16);
    const auto source = decode_file(file("a.flac"), kRate16).samples;
    for (std::size_t i = 0; i < 2 * 1000; ++i) {
        ASSERT_EQ(heard[2 * 30000 + i], source[2 * kRate16 + i]) << "resumes at 1 s, sample " << i;
    }
}

// A track failing in the middle of a crossfade, counted in decode steps of about 4096 frames
// (the fade runs from frame 48000 to 96000 of the outgoing track).
TEST_F(CrossfadeFiles, FailureDuringTheFade) {
    struct Row {
        const char* why;
        std::uint64_t failing_load;
        int good_steps;
        bool failed_event;
    };
    const Row rows[] = {
        {"outgoing fails: a warning, no event, its part turns silent", 1, 13, false},
        {"incoming fails: it becomes current and fails", 2, 3, true},
    };
    for (const Row& row : rows) {
        zuno::testing::ScopedRecordingSink sink;
        CountingOps counting;
        counting.failing_load = row.failing_load;
        counting.fail_after->store(row.good_steps);
        DecodeRig rig(kRate16, counting.ops());
        rig.send(cmd::SetFade{0});
        rig.send(cmd::Load{spec_of(file("a.flac")), 1});
        rig.send(cmd::SetNext{spec_of(file("b.flac")), 1, 2, 3000});
        EXPECT_EQ(rig.expect_event<ev::Opened>().load_id, 1u) << row.why;
        EXPECT_EQ(rig.expect_event<ev::NextStarted>().load_id, 2u) << row.why;
        if (row.failed_event) {
            const auto failed = rig.expect_event<ev::Failed>();
            EXPECT_EQ(failed.load_id, 2u) << row.why;
            EXPECT_FALSE(sink->has_message("track ended early during a crossfade")) << row.why;
            continue;
        }
        EXPECT_EQ(rig.expect_event<ev::Ended>().load_id, 2u) << row.why;
        EXPECT_TRUE(sink->has_message("track ended early during a crossfade")) << row.why;
        const auto heard = rig.heard();
        ASSERT_EQ(heard.size() / 2, 10 * kRate16) << "the fade keeps its length";
        const double tone = mean_square(heard, 0, 2 * kRate16);
        // After the failure only the incoming track sounds: at frame 70000 its gain is
        // sin(π/2 × 22000 / 48000), −3.6 dB, where the full mix would stay level.
        const double late = mean_square(heard, 2 * 70000, 2 * 800);
        EXPECT_LT(10.0 * std::log10(late / tone), -2.0) << row.why;
    }
}

// A track of unknown length (an MP3 without its Xing/LAME frame) never crossfades: its next
// track is opened as soon as it is announced and joined without a gap.
TEST_F(CrossfadeFiles, UnknownLengthIsJoinedGaplessly) {
    ASSERT_TRUE(
        dir_->run("sox -n -r 16000 -c 2 -b 16 long.wav synth 12 sine 440 vol 0.5 && "
                  "lame --quiet -t long.wav long.mp3"));
    const auto mp3 = decode_file(file("long.mp3"), kRate16);
    ASSERT_FALSE(mp3.error);
    CountingOps counting;
    DecodeRig rig(kRate16, counting.ops());
    rig.hold_at(1000);
    rig.send(cmd::SetFade{0});
    rig.send(cmd::Load{spec_of(file("long.mp3")), 1});
    rig.send(cmd::SetNext{spec_of(file("b.flac")), 1, 2, 3000});
    ASSERT_EQ(rig.expect_event<ev::Opened>().duration_ms, 0u) << "the length must be unknown";
    EXPECT_EQ(counting.wait_opens(2), 2u) << "opened at once, 12 s before it is needed";
    rig.hold_at(std::nullopt);
    const auto started = rig.expect_event<ev::NextStarted>();
    EXPECT_EQ(started.load_id, 2u);
    EXPECT_EQ(rig.expect_event<ev::Ended>().load_id, 2u);
    EXPECT_EQ(rig.heard().size(), mp3.samples.size() + 2 * 7 * kRate16) << "no overlap";
    EXPECT_EQ(rig.shared().prev_track_start.load(), mp3.samples.size() / 2);
}

class Transitions : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir_ = std::make_unique<FixtureDir>();
        ASSERT_TRUE(dir_->run("sox -n -r 16000 -c 2 -b 16 one.flac synth 1 sine 300 vol 0.5"));
        ASSERT_TRUE(dir_->run("sox -n -r 16000 -c 2 -b 16 two.flac synth 1 sine 500 vol 0.5"));
        ASSERT_TRUE(dir_->run("sox -n -r 16000 -c 2 -b 16 three.flac synth 1 sine 700 vol 0.5"));
        ASSERT_TRUE(dir_->run("sox -n -r 16000 -c 2 -b 16 four.flac synth 1 sine 900 vol 0.5"));
    }
    static void TearDownTestSuite() { dir_.reset(); }
    static TrackSpec spec(const char* name) { return spec_of(dir_->path(name)); }
    static inline std::unique_ptr<FixtureDir> dir_;
};

// Queued behind a slow open, three Loads open only the last; the Seek among them is still
// answered, in order, on the track that was open then.
TEST_F(Transitions, QueuedLoadsOpenOnlyTheLast) {
    CountingOps counting;
    counting.slow = "one.flac";
    DecodeRig rig(kRate16, counting.ops());
    rig.send(cmd::Load{spec("one.flac"), 1});
    ASSERT_EQ(counting.wait_opens(1), 1u);
    counting.gate->entered.wait();  // inside the slow open
    rig.send(cmd::Load{spec("two.flac"), 2});
    rig.send(cmd::Seek{0.25});
    rig.send(cmd::Load{spec("three.flac"), 3});
    rig.send(cmd::Load{spec("four.flac"), 4});
    counting.gate->release.count_down();
    EXPECT_EQ(rig.expect_event<ev::Opened>().load_id, 1u);
    EXPECT_TRUE(rig.expect_event<ev::Seeked>().ok);
    EXPECT_EQ(rig.expect_event<ev::Opened>().load_id, 4u);
    EXPECT_EQ(counting.list(), (std::vector<std::string>{"one.flac", "four.flac"}));
}

// A SetNext naming the pre-opened track again keeps it open and only renews its load id; a
// different gain opens it anew.
TEST_F(Transitions, IdenticalSetNextKeepsThePreopenedTrack) {
    CountingOps counting;
    DecodeRig rig(kRate16, counting.ops());
    // The decoder looks at what follows between whole chunks, so the output lets it move on
    // a little after every announcement.
    rig.hold_at(2000);
    rig.send(cmd::Load{spec("one.flac"), 1});
    rig.send(cmd::SetNext{spec("two.flac"), 1, 2, 0});
    EXPECT_EQ(rig.expect_event<ev::Opened>().load_id, 1u);
    ASSERT_EQ(counting.wait_opens(2), 2u) << "a 1 s track opens its next one at once";
    rig.send(cmd::SetNext{spec("two.flac"), 1, 3, 0});
    // The output moves on until the decoder made two steps after the announcement: it read
    // its commands and looked at the next track between them (well before the join at 16000).
    const std::uint64_t steps = counting.steps_made();
    std::uint64_t hold = 2000;
    while (counting.steps_made() < steps + 2 && hold < 12000) {
        hold += 250;
        rig.hold_at(hold);
        ASSERT_TRUE(rig.wait_heard(hold));
    }
    ASSERT_GE(counting.steps_made(), steps + 2);
    EXPECT_EQ(counting.list().size(), 2u) << "same spec: kept open";

    TrackSpec louder = spec("two.flac");
    louder.track_gain_db = -3.0;
    rig.send(cmd::SetNext{louder, 1, 4, 0});
    // The decoder looks at the next track before a step, once the ring has room for one.
    while (counting.list().size() < 3 && hold < 14000) {
        hold += 250;
        rig.hold_at(hold);
        ASSERT_TRUE(rig.wait_heard(hold));
    }
    EXPECT_EQ(counting.list().size(), 3u) << "another gain: opened anew";
    rig.send(cmd::SetNext{louder, 1, 5, 0});
    rig.hold_at(std::nullopt);
    EXPECT_EQ(rig.expect_event<ev::NextStarted>().load_id, 5u);
    EXPECT_EQ(rig.expect_event<ev::Ended>().load_id, 5u);
    EXPECT_EQ(counting.list().size(), 3u);
}

// An announcement for another load changes nothing.
TEST_F(Transitions, StaleSetNextIsIgnored) {
    DecodeRig rig(kRate16);
    rig.send(cmd::Load{spec("one.flac"), 1});
    rig.send(cmd::SetNext{spec("two.flac"), 7, 2, 0});
    EXPECT_EQ(rig.expect_event<ev::Opened>().load_id, 1u);
    EXPECT_EQ(rig.expect_event<ev::Ended>().load_id, 1u) << "nothing followed";
}

// A track failing while the start notice of its join waits: NextStarted comes first.
TEST_F(Transitions, FailureWhileNoticeWaitsSendsNextStartedFirst) {
    CountingOps counting;
    counting.failing_load = 2;
    counting.fail_after->store(0);
    DecodeRig rig(kRate16, counting.ops());
    rig.hold_at(1000);  // far before the join at 16000
    rig.send(cmd::Load{spec("one.flac"), 1});
    rig.send(cmd::SetNext{spec("two.flac"), 1, 2, 0});
    EXPECT_EQ(rig.expect_event<ev::Opened>().load_id, 1u);
    // With the output at 14000 the ring reaches the join and has room for the joined track's
    // first step, which fails while the output is still held before the join.
    rig.hold_at(14000);
    const auto started = rig.expect_event<ev::NextStarted>();
    EXPECT_EQ(started.previous_load_id, 1u);
    EXPECT_EQ(started.load_id, 2u);
    const auto failed = rig.expect_event<ev::Failed>();
    EXPECT_EQ(failed.load_id, 2u);
    EXPECT_TRUE(failed.error.is<audio_errors::Decode>());
    EXPECT_LT(rig.heard_frames(), 16000u) << "the notice went out before the join was heard";
    EXPECT_EQ(rig.shared().paused.load(), 1);
}

// The announced next track cannot be opened: PreloadFailed, then the current track plays out
// and Ended comes once, only after the ring drained.
TEST_F(Transitions, PreloadFailedThenEndedOnceAfterTheRingDrains) {
    DecodeRig rig(kRate16);
    rig.hold_at(8000);
    rig.send(cmd::Load{spec("one.flac"), 1});
    rig.send(cmd::SetNext{spec("missing.flac"), 1, 2, 0});
    EXPECT_EQ(rig.expect_event<ev::Opened>().load_id, 1u);
    const auto failed = rig.expect_event<ev::PreloadFailed>();
    EXPECT_EQ(failed.load_id, 2u);
    EXPECT_TRUE(failed.error.is<audio_errors::OpenFile>());
    ASSERT_TRUE(rig.wait_heard(8000));
    EXPECT_FALSE(rig.next_event(50ms)) << "no Ended while the ring still holds the track";
    rig.hold_at(std::nullopt);
    EXPECT_EQ(rig.expect_event<ev::Ended>().load_id, 1u);
    EXPECT_TRUE(rig.wait_heard(16000, 100ms)) << "the ring was empty when Ended came";
    EXPECT_EQ(rig.heard_frames(), 16000u);
    EXPECT_FALSE(rig.next_event(50ms)) << "Ended only once";
}

// A Load that cannot open stops what plays too; the thread is idle afterwards.
TEST_F(Transitions, UnopenableLoadStopsThePlayingTrack) {
    DecodeRig rig(kRate16);
    rig.hold_at(2000);
    rig.send(cmd::Load{spec("one.flac"), 1});
    EXPECT_EQ(rig.expect_event<ev::Opened>().load_id, 1u);
    ASSERT_TRUE(rig.wait_heard(2000));
    rig.send(cmd::Load{spec("missing.flac"), 2});
    const auto failed = rig.expect_event<ev::OpenFailed>();
    EXPECT_EQ(failed.load_id, 2u);
    EXPECT_EQ(rig.shared().paused.load(), 1);
    EXPECT_EQ(rig.shared().frames_played.load(), 0u);
    rig.send(cmd::Seek{0.0});
    EXPECT_FALSE(rig.expect_event<ev::Seeked>().ok) << "no track is current";
}

// Seeks answer once each: negative counts as 0, a range's end is refused.
TEST_F(Transitions, SeekLimits) {
    struct Row {
        const char* why;
        double seconds;
        bool ok;
        std::uint64_t frames_played;
    };
    const Row rows[] = {
        {"negative counts as 0", -3.0, true, 0},
        {"inside the 500 ms range", 0.25, true, 4000},
        {"exactly at the range end", 0.5, false, 4000},
        {"past the range end", 9.0, false, 4000},
    };
    DecodeRig rig(kRate16);
    rig.hold_at(0);
    TrackSpec ranged = spec("one.flac");
    ranged.range = std::pair<std::uint64_t, std::uint64_t>{200, 700};
    rig.send(cmd::Load{ranged, 1});
    EXPECT_EQ(rig.expect_event<ev::Opened>().duration_ms, 500u);
    for (const Row& row : rows) {
        rig.send(cmd::Seek{row.seconds});
        EXPECT_EQ(rig.expect_event<ev::Seeked>().ok, row.ok) << row.why;
        EXPECT_EQ(rig.shared().frames_played.load(), row.frames_played) << row.why;
    }
}

// Pause and resume through the fade ramp: with fade frames 0 the pause is immediate.
TEST_F(Transitions, PauseWithoutFadeLengthPausesAtOnce) {
    DecodeRig rig(kRate16);
    rig.hold_at(0);
    rig.send(cmd::Load{spec("one.flac"), 1});
    EXPECT_EQ(rig.expect_event<ev::Opened>().load_id, 1u);
    EXPECT_EQ(rig.shared().paused.load(), 0);
    rig.send(cmd::SetFade{0});
    const std::uint32_t before = rig.shared().fade.generation.load();
    rig.send(cmd::Pause{true});
    rig.send(cmd::Seek{0.0});  // a marker: answered after the pause was handled
    EXPECT_TRUE(rig.expect_event<ev::Seeked>().ok);
    EXPECT_EQ(rig.shared().paused.load(), 1);
    EXPECT_EQ(rig.shared().fade.generation.load(), before) << "no ramp, and no fade for the seek";
    rig.send(cmd::Resume{});
    rig.hold_at(std::nullopt);
    EXPECT_EQ(rig.expect_event<ev::Ended>().load_id, 1u);
}

// Polls `done` until it holds, for at most five seconds.
template <class Done>
bool wait_until(Done done) {
    const auto until = std::chrono::steady_clock::now() + 5000ms;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        std::this_thread::sleep_for(200us);
    }
    return true;
}

// Playing again after a pause, the device first plays out what it holds: the position waits at
// the paused one for that long instead of stepping back by the latency.
TEST_F(Transitions, AResumeHoldsThePositionWhereItWasPaused) {
    DecodeRig rig(kRate16);
    rig.hold_at(4000);
    rig.send(cmd::Load{spec("one.flac"), 1});
    EXPECT_EQ(rig.expect_event<ev::Opened>().load_id, 1u);
    ASSERT_TRUE(rig.wait_heard(4000));
    rig.send(cmd::SetFade{0});
    rig.send(cmd::Pause{true});
    ASSERT_TRUE(wait_until([&] { return rig.shared().paused.load() == 1; }));
    rig.shared().latency_frames = 800;  // 50 ms the device still held
    EXPECT_EQ(audible_position_ms(rig.shared()), 250u) << "paused: where the sound stopped";
    rig.send(cmd::Resume{});
    ASSERT_TRUE(wait_until([&] { return rig.shared().paused.load() == 0; }));
    const auto reading = audible_reading(rig.shared(), true);
    EXPECT_EQ(reading.position_ms, 250u);
    EXPECT_EQ(reading.runs_in_ms, 50u);
}

}  // namespace
}  // namespace zuno::audio::testing
