// The engine report handler with the real queue, a real library.db and the test engine link,
// its reports handled in order: what each end starts, what the history gets, the unplayable
// streak, the slots, the autosave's wake-up and the restamp of a held-back start. The tasks run
// inline (a context without a runtime), so every row is written when the report returns.
#include <gtest/gtest.h>

#include <thread>

#include "helpers/manual_clock.hpp"
#include "playback/queue_playback_fixture.hpp"
#include "zuno/core/audio/engine_report_handler.hpp"
#include "zuno/core/session/session_saver.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::audio {
namespace {

namespace events = zuno::audio::engine_events;
using std::string;
using std::vector;
using zuno::audio::EndReason;

// Tests feed reports to handler_ directly on the test thread and set the time through now_, so the
// started_at values can be compared exactly. The handler runs on its own context, inline_context_,
// which shares the fixture's queue and store.
class EngineReports : public playback::testing::QueuePlaybackFixture {
  protected:
    EngineReports() {
        // The inline context starts with an empty queue slot; it must be given the fixture's queue
        // for the handler to see the same entries as the tests.
        inline_context_->queue.fill(queue_);
        for (int i = 0; i < 3; ++i) {
            tracks_.push_back(add_track());
        }
        // At 200,000 ms the shares are easy to read: 190,000 listened is 95 %, 100,000 is half.
        sql_->exec("UPDATE tracks SET duration_ms = 200000");
        set_queue(tracks_, 0, [](queue::QueueModel& model) {
            // All three entries share one source, album 3; this is where the "album|3" at the end
            // of the expected rows comes from.
            auto source = std::make_shared<const domain::PlaySource>(
                domain::PlaySource{domain::PlaySourceKind::Album, 3, "An album"});
            for (auto& entry : model.entries) {
                entry.source = source;
            }
        });
        // handler_ is already constructed when this body runs, without a link. Left that way it
        // would record no Finished or Advanced end.
        handler_.set_engine_link(engine_.handle);
    }

    void report(zuno::audio::EngineEvent event) { handler_.handle_engine_event(event); }
    // Only the track id is filled in; the rest of the spec keeps its defaults.
    void started(std::int64_t track) {
        zuno::audio::TrackSpec spec;
        spec.track_id = track;
        report(events::TrackStarted{spec});
    }
    // Position and listened are both in milliseconds. They are separate because a seek can pull
    // them apart, though the tests here pass the same number for both.
    void ended(std::int64_t track, std::uint64_t position, std::uint64_t listened,
               EndReason reason) {
        zuno::audio::TrackSpec spec;
        spec.track_id = track;
        report(events::TrackEnded{spec, position, listened, reason});
    }
    void state(domain::PlaybackStatus status) {
        zuno::audio::EngineState s;
        s.status = status;
        report(events::StateChanged{s});
    }
    // The snapshot is copied, changed in one field and put back whole, so the other settings keep
    // their values.
    void set_private(bool on) {
        auto s = *settings_->snapshot();
        s.playback.private_session = on;
        settings_->replace(s);
    }
    // "track|started_at|played_ms|completed|skipped|counted|source_kind|source_id", in order.
    vector<string> history() {
        return sql_->rows(
            "SELECT track_id, started_at, played_ms, completed, skipped, counted, source_kind, "
            "source_id FROM play_events ORDER BY id");
    }
    // The host records other events as well, such as queue changes; only the JSON of the errors is
    // kept, in the order they were emitted.
    vector<string> audio_errors() {
        vector<string> out;
        for (const auto& event : host_.events()) {
            if (event.name == "audio:error") {
                out.push_back(event.json);
            }
        }
        return out;
    }
    // `kind` holds the three flags in the middle, completed, skipped and counted: "1|0|1" is a
    // play that was completed and counted but not skipped.
    string row(std::int64_t track, std::int64_t started, std::uint64_t played, const char* kind) {
        return std::to_string(track) + "|" + std::to_string(started) + "|" +
               std::to_string(played) + "|" + kind + "|album|3";
    }

    // settings_ and inline_context_ must stay declared above handler_: members are initialized in
    // declaration order, and the handler's initializer passes both on.
    std::shared_ptr<SettingsService> settings_ =
        std::make_shared<SettingsService>(store_, domain::Settings{});
    std::shared_ptr<playback::PlaybackContext> inline_context_ =
        std::make_shared<playback::PlaybackContext>(catalog::make_catalog_store(store_), nullptr);
    // The handler's clock in milliseconds. It moves only when a test assigns it, and starts at
    // 10,000.
    std::atomic<std::int64_t> now_{10'000};
    EngineReportHandler handler_{
        app(),
        {std::make_shared<const store::Store>(store_), queue_, inline_context_, settings_},
        [this] { return now_.load(); }};
    vector<std::int64_t> tracks_;
};

// Each end kind, after a start at 10,000 and an end 20 s later, and what it leaves behind.
TEST_F(EngineReports, EachEndKindAndWhatItStarts) {
    struct Case {
        const char* reason;
        EndReason kind;
        std::uint64_t listened;
        vector<string> rows;
    };
    const auto a = tracks_[0];
    const vector<Case> cases = {
        {"finished: completed by its end",
         EndReason::Finished,
         180'000,
         {row(a, 10'000, 180'000, "1|0|1")}},
        {"advanced: the same", EndReason::Advanced, 180'000, {row(a, 10'000, 180'000, "1|0|1")}},
        {"replaced after 20 s: skipped",
         EndReason::Replaced,
         20'000,
         {row(a, 10'000, 20'000, "0|1|0")}},
        {"stopped at 95 %: completed",
         EndReason::Stopped,
         190'000,
         {row(a, 10'000, 190'000, "1|0|1")}},
        {"failed: no history", EndReason::Failed, 20'000, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        // Each case is compared with the whole table, so the rows of the one before have to go.
        sql_->exec("DELETE FROM play_events");
        now_ = 10'000;
        started(a);
        now_ = 30'000;
        // The expected start stays 10,000 for every recorded case, which shows that it comes from
        // the start report. Counted back from the end, 180,000 ms listened would give 30,000 -
        // 180,000 = -150,000.
        ended(a, c.listened, c.listened, c.kind);
        await_play_history_tasks(handler_);
        EXPECT_EQ(history(), c.rows);
    }
}

TEST_F(EngineReports, AnEndOfAnotherTrackHasNoSourceAndStartsListenedAgo) {
    started(tracks_[0]);
    now_ = 100'000;
    // The start on record belongs to the first track, so neither its time nor its source may be
    // used for this one. The start is counted back from the clock instead, 100,000 - 60,000 =
    // 40,000, and both source columns stay NULL.
    ended(tracks_[1], 60'000, 60'000, EndReason::Replaced);
    EXPECT_EQ(history(),
              vector<string>{std::to_string(tracks_[1]) + "|40000|60000|0|1|0|NULL|NULL"});
}

TEST_F(EngineReports, APrivateSessionSwitchedOnMidTrackWritesNothing) {
    // The session is public at each start and private at each end, so the setting at the end is
    // enough to keep the play out, whatever the reason for the end.
    for (const auto kind : {EndReason::Finished, EndReason::Replaced, EndReason::Stopped}) {
        set_private(false);
        started(tracks_[0]);
        set_private(true);
        ended(tracks_[0], 100'000, 100'000, kind);
    }
    set_private(false);
    started(tracks_[0]);
    // Switched on and off again within the play: it is off at the start and at the end, so this
    // play is written. It is the single row counted below, which also proves that the loop above
    // left none.
    set_private(true);
    set_private(false);
    ended(tracks_[0], 100'000, 100'000, EndReason::Finished);
    EXPECT_EQ(history().size(), 1u) << "only the play that was never private at either end";
}

TEST_F(EngineReports, ThreeUnplayableTracksInARowStopTheSkipping) {
    // A reference to the counter in the context the handler works on, so each load shows what the
    // last report did to it.
    auto& streak = inline_context_->unplayable_streak;
    host_.clear_events();
    report(events::Error{tracks_[0], "AUDIO_DECODE_FAILED"});
    report(events::Error{tracks_[1], "AUDIO_DECODE_FAILED"});
    EXPECT_EQ(streak.load(), 2u);
    report(events::Error{tracks_[2], "AUDIO_DECODE_FAILED"});
    EXPECT_EQ(streak.load(), 0u) << "back to 0 at the third";
    const auto third = std::to_string(tracks_[2]);
    const auto errors = audio_errors();
    // Four errors from three reports: each track's own error is passed on, and the third report
    // adds the streak error after its own, with a null track because it concerns no single one.
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[2], R"({"trackId":)" + third + R"(,"code":"AUDIO_DECODE_FAILED"})");
    EXPECT_EQ(errors[3], R"({"trackId":null,"code":"AUDIO_UNPLAYABLE_STREAK"})");
    report(events::Error{tracks_[0], "AUDIO_DECODE_FAILED"});
    EXPECT_EQ(streak.load(), 1u) << "a fourth counts from 1";

    // The code decides whether an error counts, not the track id that comes with it.
    report(events::Error{tracks_[0], "AUDIO_DEVICE_NOT_FOUND"});
    EXPECT_EQ(streak.load(), 1u) << "the device, not the track: not counted";

    started(tracks_[0]);
    // The limit is tested from both sides, 999 ms and 1,000 ms, with the same end reason, so only
    // the time can make the difference.
    ended(tracks_[0], 999, 999, EndReason::Finished);
    EXPECT_EQ(streak.load(), 1u) << "999 ms leaves the streak";
    started(tracks_[0]);
    ended(tracks_[0], 1'000, 1'000, EndReason::Finished);
    EXPECT_EQ(streak.load(), 0u) << "a second reached resets it";
    // Set by hand to a value that an unwanted reset would change. 100,000 ms is far beyond the
    // one-second limit, so it is the Failed reason alone that keeps the streak.
    streak = 2;
    ended(tracks_[0], 100'000, 100'000, EndReason::Failed);
    EXPECT_EQ(streak.load(), 2u) << "a failed end resets nothing";
}

// Without the engine link the natural ends record nothing; the user's ends still do.
TEST_F(EngineReports, WithoutTheEngineLinkOnlyReplacedAndStoppedAreRecorded) {
    // It shares the queue, context, settings and clock with handler_, but set_engine_link is never
    // called on it.
    EngineReportHandler unlinked{
        app(),
        {std::make_shared<const store::Store>(store_), queue_, inline_context_, settings_},
        [this] { return now_.load(); }};
    struct Case {
        EndReason kind;
        std::size_t rows;
    };
    // A running total, since rows are not deleted between the cases: 0, 0, 1 and then 2.
    std::size_t expected = 0;
    for (const auto& c : {Case{EndReason::Finished, 0}, Case{EndReason::Advanced, 0},
                          Case{EndReason::Replaced, 1}, Case{EndReason::Stopped, 1}}) {
        zuno::audio::TrackSpec spec;
        spec.track_id = tracks_[0];
        unlinked.handle_engine_event(events::TrackEnded{spec, 100'000, 100'000, c.kind});
        expected += c.rows;
        EXPECT_EQ(history().size(), expected);
    }
}

TEST_F(EngineReports, APausedStateWakesTheAutosaveOnce) {
    auto saver = std::make_shared<session::SessionSaver>(
        session::SessionSaver::Links{store_, queue_, engine_.handle, nullptr},
        session::RestoredSession{});
    handler_.set_session_autosave(saver);
    // Starts a thread that waits on the saver's signal, reports the given state meanwhile and
    // returns how the wait ended. Each call waits afresh, so the two calls below are also compared
    // in sequence.
    auto wait_for_wake = [&](domain::PlaybackStatus status) {
        std::atomic<bool> waiting{false};
        runtime::WakeResult result = runtime::WakeResult::TimedOut;
        std::thread waiter([&] {
            waiting = true;
            result = saver->stop_signal().wait(std::chrono::steady_clock::now() +
                                               std::chrono::milliseconds(500));
        });
        while (!waiting) {
            std::this_thread::yield();
        }
        // The flag is set just before the wait begins, so it cannot show that the thread is really
        // waiting; the 50 ms give it time to get there, well within its 500 ms deadline.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        state(status);
        // `result` is a plain variable written by the other thread, so it is read only after the
        // join, which must also come before the locals captured by reference go away.
        waiter.join();
        return result;
    };
    EXPECT_EQ(wait_for_wake(domain::PlaybackStatus::Paused), runtime::WakeResult::Woken);
    // This wait runs its full 500 ms. It shows that Playing does not wake the saver, and also that
    // the Paused wake was used up and not kept for a later wait.
    EXPECT_EQ(wait_for_wake(domain::PlaybackStatus::Playing), runtime::WakeResult::TimedOut);
    EXPECT_FALSE(saver->stopped().load()) << "woken, not stopped";
}

TEST_F(EngineReports, AHeldBackStartIsRestampedAtTheFirstPlayingState) {
    const auto b = tracks_[1];
    with_model([&](queue::QueueModel& m) {
        m.current = 1;
        // Marks the start of this track as held back; it has to be the current entry as well,
        // hence the index 1.
        m.paused_start = b;
        return 0;
    });
    now_ = 1'000;
    started(b);
    now_ = 5'000;
    state(domain::PlaybackStatus::Paused);
    now_ = 9'000;
    // The first Playing state moves the start from 1,000 to 9,000. The Paused state at 5,000 must
    // not do so, and neither must the second Playing at 12,000, since the hold is over by then.
    state(domain::PlaybackStatus::Playing);
    now_ = 12'000;
    state(domain::PlaybackStatus::Playing);
    // Stopped after 3 s of 200: neither completed nor counted, and not skipped either, unlike a
    // Replaced end after a short time.
    ended(b, 3'000, 3'000, EndReason::Stopped);
    await_play_history_tasks(handler_);
    EXPECT_EQ(history(), vector<string>{row(b, 9'000, 3'000, "0|0|0")})
        << "started when it first played";
}

// The engine's own continuation, by the end kind and the repeat mode it holds, whatever its join
// switches say: with crossfade on, gapless off and repeat one the engine restarts the track.
TEST_F(EngineReports, TheEngineWentOnByItsRepeatMode) {
    // The two join switches are inputs that must not matter: the Finished cases vary them, while
    // `went_on` is true only with repeat one.
    struct Case {
        const char* reason;
        EndReason kind;
        domain::RepeatMode repeat;
        bool gapless;
        bool crossfade;
        bool went_on;
    };
    const vector<Case> cases = {
        {"advanced: always", EndReason::Advanced, domain::RepeatMode::None, true, false, true},
        {"finished, repeat one, crossfade only", EndReason::Finished, domain::RepeatMode::One,
         false, true, true},
        {"finished, repeat one, joins off: the engine restarts it too", EndReason::Finished,
         domain::RepeatMode::One, false, false, true},
        {"finished, repeat all", EndReason::Finished, domain::RepeatMode::All, true, true, false},
        {"finished, repeat none", EndReason::Finished, domain::RepeatMode::None, true, false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        zuno::audio::EngineState s;
        s.repeat = c.repeat;
        s.gapless = c.gapless;
        s.crossfade = c.crossfade;
        EXPECT_EQ(engine_went_on(c.kind, s), c.went_on);
    }
    zuno::audio::EngineState crossfading;
    crossfading.repeat = domain::RepeatMode::One;
    crossfading.crossfade = true;
    // The published state is what the handler finds when it asks the linked engine. With repeat
    // one the engine restarts the track by itself, and the play that has just finished must still
    // get its row.
    engine_.publish(crossfading);
    started(tracks_[0]);
    ended(tracks_[0], 200'000, 200'000, EndReason::Finished);
    EXPECT_EQ(history().size(), 1u) << "the play recorded";
}

// After an Advanced end the next start moves the queue: one `queue:changed`, no Load.
TEST_F(EngineReports, TheQueueCatchesUpAtTheStartAfterAnAdvancedEnd) {
    started(tracks_[0]);
    // This call and the next are made for their side effect: they empty the recorded commands and
    // queue events, so that what follows is caused by the Advanced end and the start after it.
    engine_.take();
    queue_events();
    ended(tracks_[0], 200'000, 200'000, EndReason::Advanced);
    started(tracks_[1]);
    const auto changed = queue_events();
    // The end alone does not move the queue; the start of the second track does, from index 0 to
    // 1. A Load here would restart a track the engine is already playing.
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0]["currentIndex"], 1);
    for (const auto& name : zuno::testing::engine_command_names(engine_.take())) {
        EXPECT_NE(name, "Load");
    }
    // The Advanced end was used up by the start before, so this one leaves the queue at index 1
    // although the third track is the next entry.
    started(tracks_[2]);
    EXPECT_TRUE(queue_events().empty()) << "a start without an Advanced end before it";
}

}  // namespace
}  // namespace zuno::core::audio
