// The queue moving on by itself with the real engine on the test script's null sink and generated
// half-second files: the track-finished task playing a queue through, a stop after the current
// track holding the next one paused (and the failure skip once that track, resumed, fails while
// playing), corrupt files stepped over by the failure skip until three in a row stop playback,
// library radio going on at the end of the queue, and the repeat mode the engine is told once its
// joins are switched off.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "playback/engine_reports/reports_on_engine_fixture.hpp"
#include "helpers/manual_clock.hpp"
#include "zuno/core/audio/engine_settings.hpp"
#include "zuno/core/playback/steps/track_end_steps.hpp"

namespace zuno::core::playback {
namespace {

using on_engine::ReportsOnEngine;
using std::chrono::milliseconds;
using std::chrono::seconds;
using Tracks = std::vector<std::int64_t>;
namespace commands = zuno::audio::engine_commands;

using TrackEndOnEngine = ReportsOnEngine;

// Without gapless joins nothing needs to reach the engine before a track's end: the end is all
// these tests wait for.
constexpr milliseconds kTone{500};

std::vector<std::string> completed_rows(const Tracks& ids) {
    std::vector<std::string> rows;
    for (const auto id : ids) {
        rows.push_back(std::to_string(id) + "|1|1");
    }
    return rows;
}

// Without gapless joins every change of track is the track-finished task's Load.
TEST_F(TrackEndOnEngine, GaplessOffTheTrackFinishedTaskPlaysTheQueueThrough) {
    start_engine(false);
    const Tracks ids = {add_tone(330, kTone), add_tone(440, kTone), add_tone(550, kTone)};
    play_through(ids, false);
    ASSERT_TRUE(wait_for([&] { return history().size() >= 3; }, seconds(5)));
    EXPECT_EQ(history(), completed_rows(ids));
    ASSERT_TRUE(wait_for([&] { return queue_indexes().size() >= 4; }, seconds(5)));
    EXPECT_EQ(queue_indexes(), (std::vector<int>{0, 1, 2, 2}))
        << "the play, one advance per end, the last finding the end of the queue";
}

// The stop after the current track: the advance loads the second track paused and marks it; its
// play starts only when the user resumes it.
TEST_F(TrackEndOnEngine, AStopAfterTheCurrentTrackHoldsTheNextOnePaused) {
    start_engine(false);
    const Tracks ids = {add_tone(330, kTone), add_tone(440, kTone)};
    with_model([](queue::QueueModel& m) { return m.stop_after_track = true; });
    send(commands::SetGapless{false});
    ASSERT_TRUE(playback::queue_steps::play_queue_from(app(), engine_links(), ids, 0, {}));
    ASSERT_TRUE(wait_for(
        [&] {
            const auto s = engine_state();
            return s.track_id == ids[1] && s.status == domain::PlaybackStatus::Paused;
        },
        seconds(20)));
    EXPECT_EQ(current(), 1u);
    EXPECT_TRUE(with_model([](const queue::QueueModel& m) { return m.stop_after_track_fired; }));
    // Long enough for a play the engine began by itself to have started (and ended) before the
    // resume; the restamp check below would see it.
    std::this_thread::sleep_for(kTone);
    const auto resumed_at = unix_now_ms();
    send(commands::Resume{});
    ASSERT_TRUE(wait_until_stopped_on(ids[1]));
    ASSERT_TRUE(wait_for([&] { return history().size() >= 2; }, seconds(5)));
    const auto starts = sql_->rows("SELECT track_id, started_at FROM play_events ORDER BY id");
    ASSERT_EQ(starts.size(), 2u);
    const auto second_start = std::stoll(starts[1].substr(starts[1].find('|') + 1));
    EXPECT_GE(second_start, resumed_at) << "restamped when it first played, not when it loaded";
    EXPECT_EQ(history(), completed_rows(ids));
}

// The stop after the current track holds the second track paused; the user resumes it, and it
// fails while playing: the failure skip steps past it to the third, as after any other failure.
TEST_F(TrackEndOnEngine, AHeldTrackResumedThenFailingWhilePlayingIsSteppedOver) {
    const auto clock = std::make_shared<zuno::testing::ManualClock>();
    skip_clock_ = clock;
    start_engine(false);
    // An AAC file of 20 s whose audio data is blanked after its first half second: it opens and
    // starts to play, then every packet is undecodable and the engine fails it while playing. (A
    // file cut short instead ends early but normally.)
    const auto blanked = add_track(true, "", "", [](const std::filesystem::path& file) {
        const auto whole = file.string() + ".whole.m4a";
        const auto command =
            "sox -n -r 44100 -c 2 -b 16 -t wav - synth 20 sine 440 gain -6 2>/dev/null | ffmpeg "
            "-nostdin -v error -y -f wav -i - -c:a aac -movflags +faststart '" +
            whole + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        std::ifstream in(whole, std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(in), {}};
        const auto data = bytes.find("mdat");  // the index comes first, the data box after it
        ASSERT_NE(data, std::string::npos);
        const std::size_t kept = data + 4 + 8'000;  // about half a second of packets
        ASSERT_LT(kept, bytes.size() / 4);
        std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(kept), bytes.end(), '\0');
        std::ofstream(file, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    });
    const Tracks ids = {add_tone(330, kTone), blanked, add_tone(550, kTone)};
    with_model([](queue::QueueModel& m) { return m.stop_after_track = true; });
    send(commands::SetGapless{false});
    ASSERT_TRUE(playback::queue_steps::play_queue_from(app(), engine_links(), ids, 0, {}));
    ASSERT_TRUE(wait_for(
        [&] {
            const auto s = engine_state();
            return s.track_id == ids[1] && s.status == domain::PlaybackStatus::Paused;
        },
        seconds(20)));
    ASSERT_EQ(current(), 1u);

    send(commands::Resume{});
    ASSERT_TRUE(clock->wait_for_sleeper(playback::queue_steps::kFailureSkipWait))
        << "the failure's skip waits its second";
    ASSERT_TRUE(wait_for([&] { return !events_named("audio:error").empty(); }, seconds(5)));
    const auto errors = events_named("audio:error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0]["trackId"], ids[1]);
    EXPECT_EQ(errors[0]["code"], "AUDIO_DECODE_FAILED") << "it failed while playing";
    // The engine publishes its stop just after the report: the skip reads it after its second.
    ASSERT_TRUE(wait_until_stopped_on(ids[1]));
    clock->advance(playback::queue_steps::kFailureSkipWait);
    EXPECT_TRUE(wait_for([&] { return engine_state().track_id == ids[2]; }, seconds(10)))
        << "the third track plays";
    EXPECT_EQ(current(), 2u);
}

// A file the engine cannot open is stepped over once the task's second has passed.
TEST_F(TrackEndOnEngine, ACorruptFileInTheMiddleIsSteppedOverAfterTheWait) {
    start_engine(false);
    const Tracks ids = {add_tone(330, kTone), add_corrupt(), add_tone(550, kTone)};
    play_through(ids, false);
    ASSERT_TRUE(wait_for([&] { return history().size() >= 2; }, seconds(5)));
    EXPECT_EQ(history(), completed_rows({ids[0], ids[2]}));
    const auto errors = events_named("audio:error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0]["trackId"], ids[1]);
    // The first track's end, the failed load at once, then the second's wait before the third.
    const auto rows = sql_->rows("SELECT started_at, played_ms FROM play_events ORDER BY id");
    const auto field = [](const std::string& row, int i) {
        return std::stoll(i == 0 ? row.substr(0, row.find('|')) : row.substr(row.find('|') + 1));
    };
    const auto first_end = field(rows[0], 0) + field(rows[0], 1);
    // The end is taken from the position handed to the device, a little ahead of the sound.
    EXPECT_GE(field(rows[1], 0) - first_end, 600) << "the third started after the task's second";
}

// Three files in a row the engine cannot open: two skips, then the streak stops playback with
// the queue on the third and the good track after it never played.
TEST_F(TrackEndOnEngine, ThreeCorruptFilesEndInTheUnplayableStreak) {
    const auto clock = std::make_shared<zuno::testing::ManualClock>();
    skip_clock_ = clock;
    start_engine(false);
    const Tracks ids = {add_corrupt(), add_corrupt(), add_corrupt(), add_tone(440, kTone)};
    send(commands::SetGapless{false});
    ASSERT_TRUE(playback::queue_steps::play_queue_from(app(), engine_links(), ids, 0, {}));
    // The first two failures' skips, each let go once it waits its second on the test's clock.
    for (int skip = 1; skip <= 2; ++skip) {
        ASSERT_TRUE(clock->wait_for_sleeper(playback::queue_steps::kFailureSkipWait * skip));
        clock->advance(playback::queue_steps::kFailureSkipWait);
    }
    ASSERT_TRUE(wait_for(
        [&] {
            for (const auto& error : events_named("audio:error")) {
                if (error["code"] == "AUDIO_UNPLAYABLE_STREAK") {
                    return true;
                }
            }
            return false;
        },
        seconds(20)));
    // Every task the reports started runs to its end: a skip after the streak would wait on the
    // test's clock for good and keep the runtime from stopping.
    EXPECT_TRUE(host_.runtime().shutdown(seconds(20))) << "no skip after the streak";
    const auto errors = events_named("audio:error");
    ASSERT_EQ(errors.size(), 4u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(errors[i]["trackId"], ids[i]);
    }
    EXPECT_TRUE(errors[3]["trackId"].is_null());
    EXPECT_EQ(current(), 2u);
    EXPECT_EQ(engine_state().status, domain::PlaybackStatus::Stopped);
    EXPECT_FALSE(engine_state().track_id);
    EXPECT_TRUE(history().empty());
}

TEST_F(TrackEndOnEngine, AutoplayGoesOnWithRadioEntries) {
    domain::Settings settings;
    settings.playback.autoplay_when_queue_ends = true;
    start_engine(settings);
    const auto seed = add_tone(330, kTone, "Ana");
    const Tracks alike = {add_tone(440, kTone, "Ana"), add_tone(550, kTone, "Ana")};
    send(commands::SetGapless{false});
    const Tracks queue = {seed};
    ASSERT_TRUE(playback::queue_steps::play_queue_from(app(), engine_links(), queue, 0, {}));
    ASSERT_TRUE(wait_for(
        [&] {
            const auto s = engine_state();
            return s.status == domain::PlaybackStatus::Playing && s.track_id &&
                   std::find(alike.begin(), alike.end(), *s.track_id) != alike.end();
        },
        seconds(20)))
        << "a track like the seed plays after it";
    with_model([&](const queue::QueueModel& m) {
        EXPECT_GT(m.entries.size(), 1u);
        EXPECT_GE(m.current.value_or(0), 1u);
        for (std::size_t i = 1; i < m.entries.size(); ++i) {
            EXPECT_EQ(m.entries[i].source->label, "Radio · t");
            EXPECT_EQ(m.entries[i].source->kind, domain::PlaySourceKind::Radio);
        }
        return 0;
    });
}

// Repeat one while gapless is on; then the joins switched off as a settings change does, and
// repeat set back to none from the page. The engine was told none when its joins went off, so
// the track ends, and the queue moves on to the next.
TEST_F(TrackEndOnEngine, RepeatNoneAfterTheJoinsWentOffMovesOnAtTheEnd) {
    start_engine(false);
    use_queue_commands();
    // The first track outlasts the repeat changes made while it plays.
    const Tracks ids = {add_tone(330, seconds(2)), add_tone(440, kTone)};
    domain::PlaybackSettings playback;
    playback.gapless_enabled = true;
    playback.fade_enabled = false;
    audio::apply_playback_settings_to_engine(engine_handle_.get(), *queue_, playback);
    ASSERT_TRUE(wait_for([&] { return engine_state().gapless; }, seconds(5)));
    ASSERT_TRUE(call("toggle_repeat"));  // all
    ASSERT_TRUE(call("toggle_repeat"));  // one
    ASSERT_TRUE(playback::queue_steps::play_queue_from(app(), engine_links(), ids, 0, {}));
    ASSERT_TRUE(wait_until_playing(ids[0]));
    EXPECT_EQ(engine_state().repeat, domain::RepeatMode::One);

    playback.gapless_enabled = false;
    audio::apply_playback_settings_to_engine(engine_handle_.get(), *queue_, playback);
    ASSERT_TRUE(call("toggle_repeat"));  // none
    ASSERT_TRUE(
        wait_for([&] { return engine_state().repeat == domain::RepeatMode::None; }, seconds(5)));
    ASSERT_EQ(with_model([](const queue::QueueModel& m) { return m.repeat_mode; }),
              domain::RepeatMode::None);
    ASSERT_TRUE(wait_until_playing(ids[1])) << "the next track plays at the first one's end";
    EXPECT_EQ(current(), 1u);
}

}  // namespace
}  // namespace zuno::core::playback
