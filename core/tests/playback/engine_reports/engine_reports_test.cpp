// The engine report handler with the real queue, a real library.db and the test engine link,
// its reports handled in order: what each end starts, what the history gets, the unplayable
// streak, the slots, the autosave's wake-up, the restamp of a held-back start and the queue step of
// the track-finished task. The tasks run inline (a context without a runtime, the failure skip's
// second already passed), so every row is written when the report returns; one case runs the
// failure skip on the runtime, its second on a clock the test moves.
#include <gtest/gtest.h>

#include <thread>

#include "helpers/manual_clock.hpp"
#include "playback/queue_playback_fixture.hpp"
#include "zuno/core/playback/engine_reports/engine_report_handler.hpp"
#include "zuno/core/playback/steps/track_end_steps.hpp"
#include "zuno/core/session/session_saver.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/testing/eventually.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::playback {
namespace {

namespace events = zuno::audio::engine_events;
using std::string;
using std::vector;
using zuno::audio::EndReason;
using Names = std::vector<std::string>;

// The failure skip's second has always passed already.
class EngineReportsPassedClock final : public runtime::Clock {
  public:
    TimePoint now() const override { return std::chrono::steady_clock::now(); }
    // Returns at once whatever the deadline, so a skip that waits on this clock goes on without
    // delay.
    void sleep_until(TimePoint) const override {}
};

// Drives the handler by reports alone, with three tracks queued and the first one current. The
// helpers build a report with just the fields a case needs, and read the outcome from the
// database, the host's events and the commands the test engine received.
class EngineReports : public playback::testing::QueuePlaybackFixture {
  protected:
    EngineReports() {
        // Ties the context without a runtime to the queue the tests look at, so a step run through
        // it moves the same entries.
        inline_context_->queue.fill(queue_);
        for (int i = 0; i < 3; ++i) {
            tracks_.push_back(add_track());
        }
        // Gives the tracks a known length, 200 s, against which the share listened is judged.
        // Tracks a test adds later aren't covered.
        sql_->exec("UPDATE tracks SET duration_ms = 200000");
        set_queue(tracks_, 0, [](queue::QueueModel& model) {
            // One source shared by every entry. Its kind and id come back as the "album|3" at the
            // end of the history rows.
            auto source = std::make_shared<const domain::PlaySource>(
                domain::PlaySource{domain::PlaySourceKind::Album, 3, "An album"});
            for (auto& entry : model.entries) {
                entry.source = source;
            }
        });
        // Needed before the first report: without the link, natural ends leave no history.
        handler_.set_engine_link(engine_.handle);
    }

    void report(zuno::audio::EngineEvent event) { handler_.handle_engine_event(event); }
    void started(std::int64_t track) {
        zuno::audio::TrackSpec spec;
        spec.track_id = track;
        report(events::TrackStarted{spec});
    }
    // Position and time listened are separate values in the report; the tests here pass the same
    // number for both.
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
    void set_private(bool on) {
        // Works on a copy of the snapshot and puts it back whole, so the other settings keep their
        // values.
        auto s = *settings_->snapshot();
        s.playback.private_session = on;
        settings_->replace(s);
    }
    // "track|started_at|played_ms|completed|skipped|counted|source_kind|source_id", in order.
    vector<string> history() {
        // Ordered by id, so the rows come in the order they were written. A null column reads as
        // "NULL".
        return sql_->rows(
            "SELECT track_id, started_at, played_ms, completed, skipped, counted, source_kind, "
            "source_id FROM play_events ORDER BY id");
    }
    vector<string> audio_errors() {
        vector<string> out;
        // Reads the host's events without clearing them, so the errors pile up over a test until
        // clear_events.
        for (const auto& event : host_.events()) {
            if (event.name == "audio:error") {
                out.push_back(event.json);
            }
        }
        return out;
    }
    // Kept for `audio_errors`, unlike `queue_events`.
    std::size_t queue_changed_count() {
        std::size_t n = 0;
        for (const auto& event : host_.events()) {
            n += event.name == "queue:changed" ? 1 : 0;
        }
        return n;
    }
    // `kind` holds the three flags completed, skipped and counted: row(7, 10'000, 20'000, "0|1|0")
    // gives "7|10000|20000|0|1|0|album|3".
    string row(std::int64_t track, std::int64_t started, std::uint64_t played, const char* kind) {
        return std::to_string(track) + "|" + std::to_string(started) + "|" +
               std::to_string(played) + "|" + kind + "|album|3";
    }

    std::shared_ptr<SettingsService> settings_ =
        std::make_shared<SettingsService>(store_, domain::Settings{});
    std::shared_ptr<playback::PlaybackContext> inline_context_ =
        std::make_shared<playback::PlaybackContext>(catalog::make_catalog_store(store_), nullptr);
    // The time the handler stamps starts with, moved by hand. It is apart from the clock the
    // failure skip waits on.
    std::atomic<std::int64_t> now_{10'000};
    // Declared after the settings, the context and the time it uses: members are built in this
    // order and destroyed in reverse, so the handler never outlives them.
    EngineReportHandler handler_{
        app(),
        {std::make_shared<const store::Store>(store_), queue_, inline_context_, settings_,
         std::make_shared<EngineReportsPassedClock>()},
        [this] { return now_.load(); }};
    vector<std::int64_t> tracks_;
};

// Each end kind, after a start at 10,000 and an end 20 s later, and what it leaves behind.
TEST_F(EngineReports, EachEndKindAndWhatItStarts) {
    // `rows` is the whole history expected after the case, empty where an end must not be
    // recorded.
    struct Case {
        const char* reason;
        EndReason kind;
        std::uint64_t listened;
        vector<string> rows;
    };
    const auto a = tracks_[0];
    // Against a length of 200,000 ms, 20,000 is 10 % and 190,000 is 95 %. The two natural ends
    // count as completed; a stop needs the share listened to get there.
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
        sql_->exec("DELETE FROM play_events");
        // A finished end moved the queue on: the track starts from its entry again.
        with_model([](queue::QueueModel& m) { return m.current = 0; });
        // Start and end get different times, so the 10,000 in the rows shows that the start was
        // remembered. Derived from the end it would be 30,000 less the time listened.
        now_ = 10'000;
        started(a);
        now_ = 30'000;
        ended(a, c.listened, c.listened, c.kind);
        // The record is made by a task of its own, so it is awaited before the table is read.
        await_play_history_tasks(handler_);
        EXPECT_EQ(history(), c.rows);
    }
}

TEST_F(EngineReports, AnEndOfAnotherTrackHasNoSourceAndStartsListenedAgo) {
    started(tracks_[0]);
    now_ = 100'000;
    // The start on record is for another track, so it can't be used: 100,000 less the 60,000
    // listened gives 40,000. The source is dropped as well, hence the two nulls.
    ended(tracks_[1], 60'000, 60'000, EndReason::Replaced);
    EXPECT_EQ(history(),
              vector<string>{std::to_string(tracks_[1]) + "|40000|60000|0|1|0|NULL|NULL"});
}

TEST_F(EngineReports, APrivateSessionSwitchedOnMidTrackWritesNothing) {
    // Private at the end is enough to keep each of these plays out, though all three started in
    // the open.
    for (const auto kind : {EndReason::Finished, EndReason::Replaced, EndReason::Stopped}) {
        set_private(false);
        started(tracks_[0]);
        set_private(true);
        ended(tracks_[0], 100'000, 100'000, kind);
    }
    set_private(false);
    started(tracks_[0]);
    // On and off again between start and end. Only the two ends are looked at, so this play is
    // written.
    set_private(true);
    set_private(false);
    ended(tracks_[0], 100'000, 100'000, EndReason::Finished);
    EXPECT_EQ(history().size(), 1u) << "only the play that was never private at either end";
}

TEST_F(EngineReports, ThreeUnplayableTracksInARowStopTheSkipping) {
    // A reference to the shared counter, so each load below sees what the handler just did.
    auto& streak = inline_context_->unplayable_streak;
    host_.clear_events();
    // Empties the list of commands sent so far, so the Loads counted below come from the skips
    // alone.
    engine_.take();
    // The wait is over at once here, so each failure has moved the queue before the next is
    // reported: entry 0 to 1, then 1 to 2.
    report(events::Error{tracks_[0], "AUDIO_DECODE_FAILED"});
    report(events::Error{tracks_[1], "AUDIO_DECODE_FAILED"});
    EXPECT_EQ(streak.load(), 2u);
    EXPECT_EQ(current(), 2u) << "the first two each skipped on";
    EXPECT_EQ(zuno::testing::engine_command_names(engine_.take()), (Names{"Load", "Load"}));
    EXPECT_EQ(queue_changed_count(), 2u);
    report(events::Error{tracks_[2], "AUDIO_DECODE_FAILED"});
    EXPECT_EQ(streak.load(), 0u) << "back to 0 at the third";
    EXPECT_EQ(queue_changed_count(), 2u) << "the third starts no skip";
    const auto third = std::to_string(tracks_[2]);
    const auto errors = audio_errors();
    // One error for each of the three tracks, plus the one for the streak, which names no track
    // and comes last.
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[2], R"({"trackId":)" + third + R"(,"code":"AUDIO_DECODE_FAILED"})");
    EXPECT_EQ(errors[3], R"({"trackId":null,"code":"AUDIO_UNPLAYABLE_STREAK"})");
    report(events::Error{tracks_[0], "AUDIO_DECODE_FAILED"});
    EXPECT_EQ(streak.load(), 1u) << "a fourth counts from 1";

    report(events::Error{tracks_[0], "AUDIO_DEVICE_NOT_FOUND"});
    EXPECT_EQ(streak.load(), 1u) << "the device, not the track: not counted";

    started(tracks_[0]);
    ended(tracks_[0], 999, 999, EndReason::Finished);
    EXPECT_EQ(streak.load(), 1u) << "999 ms leaves the streak";
    started(tracks_[0]);
    // The limit is inclusive: 999 ms left the streak at 1, and 1,000 clears it.
    ended(tracks_[0], 1'000, 1'000, EndReason::Finished);
    EXPECT_EQ(streak.load(), 0u) << "a second reached resets it";
    // Set by hand to a value that can be told from a reset. The failed end comes with 100 s
    // listened, far beyond the limit, so it is the kind of end that keeps the streak.
    streak = 2;
    ended(tracks_[0], 100'000, 100'000, EndReason::Failed);
    EXPECT_EQ(streak.load(), 2u) << "a failed end resets nothing";
}

// Without the engine link the natural ends record nothing; the user's ends still do.
TEST_F(EngineReports, WithoutTheEngineLinkOnlyReplacedAndStoppedAreRecorded) {
    // Same links as the fixture's handler, but set_engine_link is never called on it.
    EngineReportHandler unlinked{
        app(),
        {std::make_shared<const store::Store>(store_), queue_, inline_context_, settings_,
         std::make_shared<EngineReportsPassedClock>()},
        [this] { return now_.load(); }};
    struct Case {
        EndReason kind;
        std::size_t rows;
    };
    std::size_t expected = 0;
    for (const auto& c : {Case{EndReason::Finished, 0}, Case{EndReason::Advanced, 0},
                          Case{EndReason::Replaced, 1}, Case{EndReason::Stopped, 1}}) {
        zuno::audio::TrackSpec spec;
        spec.track_id = tracks_[0];
        unlinked.handle_engine_event(events::TrackEnded{spec, 100'000, 100'000, c.kind});
        // The table isn't cleared between cases, so this is a running total: 0, 0, 1, 2.
        expected += c.rows;
        EXPECT_EQ(history().size(), expected);
    }
}

TEST_F(EngineReports, APausedStateWakesTheAutosaveOnce) {
    auto saver = std::make_shared<session::SessionSaver>(
        session::SessionSaver::Links{store_, queue_, engine_.handle, nullptr},
        session::RestoredSession{});
    handler_.set_session_autosave(saver);
    // Whether the state, reported while the autosave waits, woke it: the report is handled on
    // this thread, so a wake has happened by the time it returns.
    auto wakes = [&](domain::PlaybackStatus status) {
        auto& signal = saver->stop_signal();
        // The deadline is only a backstop, so that a lost wake-up can't hang the test for good.
        std::thread waiter(
            [&] { signal.wait(std::chrono::steady_clock::now() + std::chrono::seconds(20)); });
        // The state may be sent only once the waiter is counted as waiting; earlier, there would
        // be nobody to wake and the result would be false for the wrong reason.
        EXPECT_TRUE(zuno::testing::eventually([&] { return signal.waiting() == 1; }));
        state(status);
        // Read before the notify below, which would empty the count in any case.
        const bool woken = signal.waiting() == 0;
        signal.notify_waiters();  // lets a waiter that was not woken go
        // The thread uses `signal` by reference, so it has to end before this lambda returns.
        waiter.join();
        return woken;
    };
    EXPECT_TRUE(wakes(domain::PlaybackStatus::Paused));
    EXPECT_FALSE(wakes(domain::PlaybackStatus::Playing));
    // Waking uses the same signal as stopping; the flag is what tells the two apart.
    EXPECT_FALSE(saver->stopped().load()) << "woken, not stopped";
}

TEST_F(EngineReports, AHeldBackStartIsRestampedAtTheFirstPlayingState) {
    const auto b = tracks_[1];
    // Makes the second track current and marks its start as held back, as for a track that is
    // loaded but paused.
    with_model([&](queue::QueueModel& m) {
        m.current = 1;
        m.paused_start = b;
        return 0;
    });
    // Four moments, one of them right: the start at 1,000 and the pause at 5,000 come too early,
    // the first playing state at 9,000 sets the stamp, and the one at 12,000 must not move it
    // again.
    now_ = 1'000;
    started(b);
    now_ = 5'000;
    state(domain::PlaybackStatus::Paused);
    now_ = 9'000;
    state(domain::PlaybackStatus::Playing);
    now_ = 12'000;
    state(domain::PlaybackStatus::Playing);
    // 3,000 of 200,000 ms is 1.5 %, and a stop isn't a skip, so all three flags stay 0.
    ended(b, 3'000, 3'000, EndReason::Stopped);
    await_play_history_tasks(handler_);
    EXPECT_EQ(history(), vector<string>{row(b, 9'000, 3'000, "0|0|0")})
        << "started when it first played";
}

// The engine's own continuation, by the end kind and the repeat mode it holds, whatever its join
// switches say: with crossfade on, gapless off and repeat one the engine restarts the track.
TEST_F(EngineReports, TheEngineWentOnByItsRepeatMode) {
    // The two join switches are varied to show that they don't matter: an advanced end always went
    // on, a finished one only with repeat one.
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
    // The same through the handler: the engine restarts the track itself, yet the play that ended
    // must still be recorded.
    zuno::audio::EngineState crossfading;
    crossfading.repeat = domain::RepeatMode::One;
    crossfading.crossfade = true;
    engine_.publish(crossfading);
    started(tracks_[0]);
    ended(tracks_[0], 200'000, 200'000, EndReason::Finished);
    EXPECT_EQ(history().size(), 1u) << "the play recorded";
}

// After an Advanced end the next start moves the queue: one `queue:changed`, no Load.
TEST_F(EngineReports, TheQueueCatchesUpAtTheStartAfterAnAdvancedEnd) {
    started(tracks_[0]);
    engine_.take();
    // Called for its side effect: it takes the events so far, so the next call returns only what
    // follows.
    queue_events();
    ended(tracks_[0], 200'000, 200'000, EndReason::Advanced);
    // The Advanced end before this start is what lets it move the queue from entry 0 to 1.
    started(tracks_[1]);
    const auto changed = queue_events();
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0]["currentIndex"], 1);
    // Other commands may be sent, but a Load would start again the track the engine is already
    // playing.
    for (const auto& name : zuno::testing::engine_command_names(engine_.take())) {
        EXPECT_NE(name, "Load");
    }
    // The Advanced end was used up by the start before, so this one leaves the queue alone even
    // though it names the next track.
    started(tracks_[2]);
    EXPECT_TRUE(queue_events().empty()) << "a start without an Advanced end before it";
}

// The track-finished task's queue step after the play record, by what the engine did at the end
// and what the queue holds. The engine's join switches are off throughout.
TEST_F(EngineReports, TheTrackFinishedStepMovesTheQueueUnlessTheEngineWentOn) {
    using domain::RepeatMode;
    // `current` is the entry that ends and `current_after` the one expected afterwards. `sent` and
    // `events` cover only what the end causes.
    struct Case {
        const char* why;
        EndReason kind;
        int current;
        RepeatMode queue_repeat;
        RepeatMode engine_repeat;
        Names sent;
        std::size_t current_after;
        std::size_t events;
    };
    // The two repeat modes can differ, and the engine's decides who restarts the track. Held by
    // the queue alone, repeat one gives Seek and Resume, with no new Load. At the end of the queue
    // an event is still sent though the entry stays the same.
    const vector<Case> cases = {
        {"finished, repeat none: the next entry starts",
         EndReason::Finished,
         0,
         RepeatMode::None,
         RepeatMode::None,
         {"Load"},
         1,
         1},
        {"repeat one in the queue only: restarted through the automatic advance",
         EndReason::Finished,
         1,
         RepeatMode::One,
         RepeatMode::None,
         {"Seek", "Resume"},
         1,
         1},
        {"repeat one held by the engine: it restarted the track itself",
         EndReason::Finished,
         1,
         RepeatMode::One,
         RepeatMode::One,
         {},
         1,
         0},
        {"the end of the queue, autoplay off: nothing more",
         EndReason::Finished,
         2,
         RepeatMode::None,
         RepeatMode::None,
         {},
         2,
         1},
        {"advanced: the engine went on; the queue follows at the next start",
         EndReason::Advanced,
         0,
         RepeatMode::None,
         RepeatMode::None,
         {},
         0,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        set_queue(tracks_, c.current,
                  [&](queue::QueueModel& m) { m.repeat_mode = c.queue_repeat; });
        const auto track = tracks_[static_cast<std::size_t>(c.current)];
        // Published before the reports, since the step compares the end with the repeat mode the
        // engine holds.
        zuno::audio::EngineState s;
        s.track_id = track;
        s.repeat = c.engine_repeat;
        engine_.publish(s);
        started(track);
        // The commands and events of the setup and the start are thrown away here, so the counts
        // below belong to the end.
        engine_.take();
        queue_events();
        ended(track, 200'000, 200'000, c.kind);
        EXPECT_EQ(zuno::testing::engine_command_names(engine_.take()), c.sent);
        EXPECT_EQ(current(), c.current_after);
        EXPECT_EQ(queue_events().size(), c.events);
    }
    // The table is kept over all cases, so it holds one row for each, also where the engine went
    // on or the queue had ended.
    EXPECT_EQ(history().size(), cases.size()) << "every play recorded first";
}

// The queue ran out with autoplayWhenQueueEnds on at the report: library radio appends tracks
// like the last one and plays the first of them. Off, the queue stays at its end.
TEST_F(EngineReports, AutoplayAtTheEndOfTheQueueRunsTheRadio) {
    // The seed and three more with the same values give the radio something alike to pick from;
    // only the seed is queued.
    const auto seed = add_track(true, "Stones", "Ana");
    for (int i = 0; i < 3; ++i) {
        add_track(true, "Stones", "Ana");
    }
    for (const bool autoplay : {false, true}) {
        SCOPED_TRACE(autoplay ? "autoplay on" : "autoplay off");
        // Set before the end is reported, because that is when the setting counts.
        auto s = *settings_->snapshot();
        s.playback.autoplay_when_queue_ends = autoplay;
        settings_->replace(s);
        set_queue({seed}, 0);
        started(seed);
        engine_.take();
        ended(seed, 200'000, 200'000, EndReason::Finished);
        // Starts at entry 1 to leave out the seed, so these are the labels of the appended entries
        // only.
        const auto labels = with_model([](const queue::QueueModel& m) {
            vector<string> out;
            for (std::size_t i = 1; i < m.entries.size(); ++i) {
                out.push_back(m.entries[i].source->label);
            }
            return out;
        });
        const auto sent = zuno::testing::engine_command_names(engine_.take());
        if (!autoplay) {
            EXPECT_TRUE(labels.empty());
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(current(), 0u);
            continue;
        }
        // An empty list would let the loop below pass without checking anything, so it is ruled
        // out first.
        ASSERT_FALSE(labels.empty());
        for (const auto& label : labels) {
            EXPECT_EQ(label, "Radio · t") << "the radio source with the last track's title";
        }
        // The first of the appended tracks, right after the seed, is the one loaded.
        EXPECT_EQ(current(), 1u);
        EXPECT_EQ(sent, Names{"Load"});
    }
}

// On the runtime the failure skip waits its second off the engine thread: the report returns at
// once, and the queue moves only once the clock has passed the second.
TEST_F(EngineReports, AFailureStartsTheSkipThatMovesOnAfterItsSecond) {
    // This time moves only when the test advances it, so the wait can be looked at from inside.
    auto clock = std::make_shared<zuno::testing::ManualClock>();
    // Takes the fixture's `context_`, which has a runtime, in place of the inline one, so the skip
    // runs as a task off this thread.
    EngineReportHandler on_runtime{
        app(),
        {std::make_shared<const store::Store>(store_), queue_, context_, settings_, clock},
        [this] { return now_.load(); }};
    on_runtime.set_engine_link(engine_.handle);
    engine_plays(std::nullopt);
    engine_.take();
    queue_events();
    on_runtime.handle_engine_event(events::Error{tracks_[0], "AUDIO_PROBE_FAILED"});
    // Returns once the skip is asleep on the clock. Without this, the two checks below could pass
    // simply because the task hadn't begun.
    ASSERT_TRUE(clock->wait_for_sleeper(playback::queue_steps::kFailureSkipWait));
    EXPECT_EQ(current(), 0u);
    EXPECT_TRUE(engine_.take().empty());
    clock->advance(playback::queue_steps::kFailureSkipWait);
    // Real time, not the manual clock: the skip finishes on another thread, so its event is polled
    // for every 10 ms, for 20 s at most.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (queue_changed_count() == 0 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Tells a timeout, with a count of 0, from a skip that moved the queue more than once.
    ASSERT_EQ(queue_changed_count(), 1u);
    EXPECT_EQ(current(), 1u);
    EXPECT_EQ(zuno::testing::engine_command_names(engine_.take()), Names{"Load"});
}

}  // namespace
}  // namespace zuno::core::playback
