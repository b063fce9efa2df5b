// The timer commands through the headless host, and the timers with the queue steps: the
// duration bounds, what each change publishes, the stop reports consumed before a new setting,
// the automatic advance obeying the armed stops, and the repeat mode the engine is told.
#include <gtest/gtest.h>

#include "timers/timers_fixture.hpp"
#include "zuno/core/playback/steps/queue_steps.hpp"

namespace zuno::core::timers {
namespace {

namespace commands = zuno::audio::engine_commands;
using domain::PlaybackStatus;
using domain::RepeatMode;
using testing::Names;

class TimerCommands : public testing::TimersFixture {
  protected:
    // The automatic advance after the current track ended on its own.
    void track_ended() {
        playback::queue_steps::play_next(app(), links(), true);
        queue_events();
    }
    // Goes through sent(), so it empties the link and throws away the other commands too. A second
    // call reports just the repeat modes sent since the first.
    std::vector<RepeatMode> repeats_sent() {
        std::vector<RepeatMode> out;
        for (const auto& command : sent()) {
            if (const auto* repeat = std::get_if<commands::SetRepeat>(&command)) {
                out.push_back(repeat->mode);
            }
        }
        return out;
    }
};

TEST_F(TimerCommands, SleepTimerDurationsAreCheckedAgainstTheirBounds) {
    struct Row {
        std::uint64_t ms;
        bool accepted;
    };
    // Both bounds are inclusive: 60,000 ms is one minute and 43,200,000 ms is twelve hours. The
    // outer rows miss them by one millisecond.
    const Row rows[] = {{59'999, false}, {60'000, true}, {43'200'000, true}, {43'200'001, false}};
    // A timer of another kind runs before each row, so a refused duration can be seen to leave it
    // in place.
    ASSERT_TRUE(sleep_timer({{"kind", "end_of_queue"}}).resolved());
    timers_events();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.ms);
        const auto outcome = sleep_timer(duration(row.ms));
        // A refusal is still an answer: the call comes back with an error value, which the lines
        // below read.
        ASSERT_TRUE(outcome.answered);
        if (row.accepted) {
            EXPECT_TRUE(outcome.resolved());
            EXPECT_EQ(timers_state()["sleep"]["spec"]["durationMs"], row.ms);
            // The accepted duration replaced the end-of-queue timer. It is set again, and its
            // event dropped, so the next row starts from the same state.
            ASSERT_TRUE(sleep_timer({{"kind", "end_of_queue"}}).resolved());
            timers_events();
            continue;
        }
        EXPECT_EQ(outcome.value()["code"], "IPC_INVALID_ARGUMENT");
        EXPECT_EQ(outcome.value()["message"], "Invalid argument: sleep timer");
        EXPECT_EQ(timers_state()["sleep"]["spec"]["kind"], "end_of_queue")
            << "the running timer is untouched";
        EXPECT_TRUE(timers_events().empty()) << "nothing is published";
    }
}

TEST_F(TimerCommands, EachChangeIsPublishedEvenWhenNothingRuns) {
    ASSERT_TRUE(sleep_timer(nullptr).resolved());
    const auto events = timers_events();
    ASSERT_EQ(events.size(), 1u);
    // The payload is the whole timers state, not a difference, so a page can take any one event as
    // it stands.
    EXPECT_EQ(events[0], (nlohmann::json{{"stopAfterCurrent", false}, {"sleep", nullptr}}));

    ASSERT_TRUE(host_.invoke("set_sleep_timer").resolved()) << "an absent timer cancels too";
    EXPECT_EQ(timers_events().size(), 1u);

    ASSERT_TRUE(sleep_timer({{"kind", "end_of_track"}}).resolved());
    // A timer that waits for the queue has no deadline, so `remainingMs` is null rather than 0,
    // and its spec carries no duration.
    EXPECT_EQ(timers_state(), (nlohmann::json{{"stopAfterCurrent", false},
                                              {"sleep",
                                               {{"spec", {{"kind", "end_of_track"}}},
                                                {"remainingMs", nullptr},
                                                {"fading", false}}}}));
    EXPECT_FALSE(sleep_timer({{"kind", "later"}}).resolved()) << "refused by decoding";
}

TEST_F(TimerCommands, AStopReportIsConsumedBeforeANewSetting) {
    const auto ids = add_tracks(3);
    set_queue(ids, 0);
    ASSERT_TRUE(stop_after_current(true).resolved());
    // From here the report lies unread: no tick runs between this track end and the second arming.
    track_ended();  // the queue stops after the entry and leaves its report
    EXPECT_EQ(current(), 1u);

    // Within the task's next 250 ms the user arms it again: the old report must not end it.
    ASSERT_TRUE(stop_after_current(true).resolved());
    tick();
    // The flag is checked in two places, the timers' state shown to the page and the queue model,
    // since either could be cleared without the other.
    EXPECT_EQ(timers_state()["stopAfterCurrent"], true);
    EXPECT_TRUE(with_model([](const queue::QueueModel& m) { return m.stop_after_track; }))
        << "armed for the next track end";
}

// An end-of-track timer and stop-after-current share one flag in the queue model,
// `stop_after_track`. Turning one of them off may clear the flag only when the other does not need
// it.
TEST_F(TimerCommands, TurningStopAfterCurrentOffLeavesAnEndOfTrackTimerArmed) {
    ASSERT_TRUE(sleep_timer({{"kind", "end_of_track"}}).resolved());
    ASSERT_TRUE(stop_after_current(true).resolved());
    ASSERT_TRUE(stop_after_current(false).resolved());
    EXPECT_EQ(timers_state()["sleep"]["spec"]["kind"], "end_of_track");
    EXPECT_TRUE(with_model([](const queue::QueueModel& m) { return m.stop_after_track; }));
}

TEST_F(TimerCommands, StopAfterCurrentLoadsTheNextEntryPausedAndTheNextTickClearsIt) {
    // Three entries, so that there is still one to load at the second track end: the position goes
    // from 0 to 1, then to 2.
    const auto ids = add_tracks(3);
    set_queue(ids, 0);
    ASSERT_TRUE(stop_after_current(true).resolved());
    sent();
    timers_events();

    track_ended();
    EXPECT_EQ(sent_names(), (Names{"Load", "Pause"})) << "the next entry, paused";
    // The advance changes the queue and leaves a report. The page hears of it when the next tick
    // picks that report up.
    EXPECT_TRUE(timers_events().empty());
    tick();
    const auto events = timers_events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["stopAfterCurrent"], false);

    track_ended();
    EXPECT_EQ(sent_names(), Names{"Load"}) << "used once: the queue plays on";
}

TEST_F(TimerCommands, AnEndOfQueueTimerStopsAtTheLastEntryEvenUnderRepeatAll) {
    const auto ids = add_tracks(2);
    struct Row {
        const char* why;
        RepeatMode repeat;
        Names sent_at_the_end;
        bool fired;
    };
    // Repeat all would normally go from the last entry to the first, so sending nothing shows the
    // timer won. Under repeat one the queue never gets past its entry: the track is replayed with
    // a seek to it and no load, and the timer stays set.
    const Row rows[] = {
        {"repeat all: stops instead of wrapping", RepeatMode::All, {}, true},
        {"repeat one: the track plays again and the timer waits",
         RepeatMode::One,
         {"Seek", "Resume"},
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // Position 1 is the last of the two entries, so the next track end is the end of the
        // queue.
        set_queue(ids, 1, [&](queue::QueueModel& m) { m.repeat_mode = row.repeat; });
        ASSERT_TRUE(sleep_timer({{"kind", "end_of_queue"}}).resolved());
        sent();
        timers_events();

        track_ended();
        EXPECT_EQ(sent_names(), row.sent_at_the_end);
        tick();
        const auto events = timers_events();
        EXPECT_EQ(events.size(), row.fired ? 1u : 0u);
        EXPECT_EQ(timers_state()["sleep"].is_null(), row.fired);
        // Removes the timer that the repeat-one row leaves running; after the other row this
        // cancels nothing and is accepted all the same.
        ASSERT_TRUE(sleep_timer(nullptr).resolved());
    }
}

TEST_F(TimerCommands, AnEndOfTrackTimerTellsAJoiningEngineToStopRepeating) {
    const auto ids = add_tracks(2);
    struct Row {
        const char* why;
        bool gapless;
        bool crossfade;
    };
    const Row rows[] = {
        {"gapless on", true, false},
        {"crossfade on, gapless off: the engine joins tracks all the same", false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // The queue repeats one track, so a joining engine would loop it by itself and the end the
        // timer waits for would not come.
        set_queue(ids, 0, [](queue::QueueModel& m) { m.repeat_mode = RepeatMode::One; });
        engine_status(PlaybackStatus::Playing, row.gapless, row.crossfade);
        sent();
        ASSERT_TRUE(sleep_timer({{"kind", "end_of_track"}}).resolved());
        EXPECT_EQ(repeats_sent(), std::vector{RepeatMode::None}) << "set: the track must end";
        ASSERT_TRUE(sleep_timer(nullptr).resolved());
        // The queue model still holds repeat one while the engine is told none, so removing the
        // timer can bring the mode back.
        EXPECT_EQ(repeats_sent(), std::vector{RepeatMode::One}) << "removed: the queue's own";
        // Stop-after-current was already off, so this call publishes but leaves the stop flag as
        // it was.
        ASSERT_TRUE(stop_after_current(false).resolved());
        EXPECT_TRUE(repeats_sent().empty()) << "no stop flag changed: the engine is not told";
    }
    // Both join flags are off by default here, while the queue keeps repeat one from the last row.
    // The missing command is therefore due to the engine's state and not to the repeat mode.
    engine_status(PlaybackStatus::Playing);
    ASSERT_TRUE(sleep_timer({{"kind", "end_of_track"}}).resolved());
    EXPECT_TRUE(repeats_sent().empty()) << "an engine that does not join tracks is not told";
}

}  // namespace
}  // namespace zuno::core::timers
