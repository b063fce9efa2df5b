// The queue steps over a real library and the test engine link: which entry becomes current,
// what the engine is sent, how the stop flags and the revision move, which entries are stepped
// over, and one `queue:changed` per step.
#include <gtest/gtest.h>

#include <algorithm>

#include "playback/queue_playback_fixture.hpp"
#include "zuno/core/playback/steps/queue_steps.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::playback {
namespace {

namespace steps = playback::queue_steps;
namespace commands = zuno::audio::engine_commands;
using domain::RepeatMode;
using Names = std::vector<std::string>;
using zuno::testing::engine_command_names;

// The first Load in the list decides and a later one would go unseen, so the tests also compare
// the full list of command names. 0 means that no Load was sent.
std::int64_t queue_steps_loaded_track(const std::vector<zuno::audio::EngineCommand>& sent) {
    for (const auto& command : sent) {
        if (const auto* load = std::get_if<commands::Load>(&command)) {
            return load->spec.track_id;
        }
    }
    return 0;
}

// Passed to with_model as it stands, so the scan runs on the model which that helper supplies. An
// empty queue gives false.
bool queue_steps_any_next_up(const queue::QueueModel& model) {
    return std::any_of(model.entries.begin(), model.entries.end(),
                       [](const queue::QueueEntry& e) { return e.next_up; });
}

using QueueSteps = testing::QueuePlaybackFixture;

TEST_F(QueueSteps, PreviousRestartsAfterThreeSecondsElseGoesBack) {
    const auto ids = add_tracks(3);
    struct Row {
        const char* why;
        // -1 means no current entry, which is why this is signed while the expected index further
        // down is an optional.
        int current;
        std::uint64_t position_ms;
        RepeatMode repeat;
        Names sent;
        std::optional<std::size_t> current_after;
        bool revision_moves;
    };
    const Row rows[] = {
        {"3,001 ms in: the current entry starts again",
         1,
         3001,
         RepeatMode::None,
         {"Seek", "Resume"},
         1,
         false},
        {"at exactly 3,000 ms: the previous entry", 1, 3000, RepeatMode::None, {"Load"}, 0, true},
        {"first entry, repeat none: restarts it",
         0,
         0,
         RepeatMode::None,
         {"Seek", "Resume"},
         0,
         false},
        {"first entry, repeat all: wraps to the last, the play-next block dissolved",
         0,
         0,
         RepeatMode::All,
         {"Load"},
         2,
         true},
        {"no current entry: the first", -1, 0, RepeatMode::None, {"Load"}, 0, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        set_queue(ids, row.current, [&](queue::QueueModel& m) {
            m.repeat_mode = row.repeat;
            // Flags entry 1 as play-next in the rows that begin at entry 0. Stepping back from 0
            // under repeat all lands on entry 2, past that block, and the check after the step
            // needs a flag that was really set.
            m.entries[1].next_up = row.current == 0;
        });
        // The position decides between restarting and going back: 3001 expects Seek and Resume,
        // 3000 already expects a Load. The engine reports ids[0] in every row, even where the
        // queue's current entry is 1.
        engine_plays(ids[0], row.position_ms);
        // Reading the events also empties the list, so anything the set-up caused is dropped here
        // and the count at the end of the row belongs to the step alone.
        queue_events();
        // Taken after the set-up, because only the change made by the step counts. Restarting the
        // current entry must leave this number alone, loading another entry must move it.
        const auto before = revision();
        ASSERT_TRUE(steps::play_previous(app(), links()));
        const auto sent = engine_.take();
        EXPECT_EQ(engine_command_names(sent), row.sent);
        EXPECT_EQ(current(), row.current_after);
        EXPECT_EQ(revision() != before, row.revision_moves);
        // front() needs a non-empty list, which every row above gives. The rows with a Load also
        // have a value in current_after: the wrap row expects index 2, so its Load must carry
        // ids[2].
        if (row.sent.front() == "Load") {
            EXPECT_EQ(queue_steps_loaded_track(sent), ids[*row.current_after]);
        }
        // Index 2 is expected in the wrap row alone. Entry 1 was flagged there beforehand, so
        // finding no flag shows that the step cleared it.
        if (row.current_after == 2u) {
            EXPECT_FALSE(with_model(queue_steps_any_next_up));
        }
        // A restart announces the queue too, although it leaves the revision unchanged.
        EXPECT_EQ(queue_events().size(), 1u);
    }

    // Going back in an empty queue returns an error. The advance treats the same queue
    // differently: play_next logs the failure and still emits an event, as a later test checks.
    set_queue({}, -1);
    const auto empty = steps::play_previous(app(), links());
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.error().code(), "QUEUE_EMPTY");
    EXPECT_EQ(empty.error().message(), "The queue is empty");
    EXPECT_TRUE(queue_events().empty()) << "an empty queue is refused with no event";
    EXPECT_TRUE(engine_.take().empty());
}

TEST_F(QueueSteps, NextOnRequestWrapsAtTheEndWhateverTheRepeatMode) {
    // Ten entries keep the order check below dependable. With nine choices for the front and the
    // other nine entries in any order, an even draw repeats the old order once in about 3.3
    // million runs; with three entries it would do so once in four.
    const auto ids = add_tracks(10);
    // Shuffle on: the queue is reshuffled before the wrap, and the track just played is not
    // first.
    set_queue(ids, 9, [](queue::QueueModel& m) {
        m.is_shuffle = true;
        m.repeat_mode = RepeatMode::None;
    });
    // A copy of the entries, since the step changes the order and the old one is needed for the
    // comparison.
    const auto before = with_model([](const queue::QueueModel& m) { return m.entries; });
    // Starts above zero so that the reset by a requested step can be seen.
    context_->unplayable_streak = 2;
    // The last argument is false for a step the user asks for and true for the automatic advance.
    // The result says whether the queue has ended, so it is false here: even under repeat none the
    // request wraps from entry 9 to entry 0.
    EXPECT_FALSE(steps::play_next(app(), links(), false));
    EXPECT_EQ(context_->unplayable_streak.load(), 0u) << "a step the user asked for";
    const auto sent = engine_.take();
    ASSERT_EQ(engine_command_names(sent), Names{"Load"});
    EXPECT_EQ(current(), 0u);
    const auto after = with_model([](const queue::QueueModel& m) { return m.entries; });
    EXPECT_NE(after.front().track_id, before.back().track_id);
    EXPECT_EQ(queue_steps_loaded_track(sent), after.front().track_id);
    // Compares entry ids position by position, and one difference is enough. Indexing both lists
    // with the same i relies on the reshuffle keeping the number of entries.
    bool reordered = false;
    for (std::size_t i = 0; i < after.size(); ++i) {
        reordered |= after[i].entry_id != before[i].entry_id;
    }
    EXPECT_TRUE(reordered);
    EXPECT_EQ(queue_events().size(), 1u);

    // One entry only: on request it starts again.
    set_queue({ids[0]}, 0);
    // The step wraps onto the entry that is already current, so Seek and Resume are expected and
    // no new Load.
    EXPECT_FALSE(steps::play_next(app(), links(), false));
    EXPECT_EQ(engine_command_names(engine_.take()), (Names{"Seek", "Resume"}));
}

TEST_F(QueueSteps, AutomaticAdvanceTable) {
    const auto ids = add_tracks(3);
    struct Row {
        const char* why;
        // How many of the three tracks go into the queue; 1 makes the current entry first and last
        // at once.
        std::size_t entries;
        int current;
        RepeatMode repeat;
        bool stop_after_track;
        bool stop_at_queue_end;
        Names sent;
        // Empty when the step leaves the queue without a current entry, as in the repeat-one row
        // that starts with none.
        std::optional<std::size_t> current_after;
        bool revision_moves;
        // What play_next must return: true when the advance runs off the end. A stop that fires at
        // the last entry does not count as an end.
        bool ended;
        bool after_track_fired;
        bool queue_end_fired;
    };
    using R = RepeatMode;
    // Several rows fix which rule wins. At the last of three entries under repeat all, the advance
    // wraps to 0, but an armed queue-end stop holds it at 2 and sends nothing. Under repeat one
    // that same stop does not fire and the track restarts.
    const Row rows[] = {
        {"no current, stop armed: the first entry, loaded paused",
         3,
         -1,
         R::None,
         true,
         false,
         {"Load", "Pause"},
         0,
         true,
         false,
         true,
         false},
        {"no current, repeat one: restart, still no current",
         3,
         -1,
         R::One,
         false,
         false,
         {"Seek", "Resume"},
         std::nullopt,
         false,
         false,
         false,
         false},
        {"no current: the first entry",
         3,
         -1,
         R::None,
         false,
         false,
         {"Load"},
         0,
         true,
         false,
         false,
         false},
        {"stop armed mid-queue: the next entry, loaded paused",
         3,
         0,
         R::None,
         true,
         false,
         {"Load", "Pause"},
         1,
         true,
         false,
         true,
         false},
        {"stop armed at the last entry, repeat none: nothing",
         3,
         2,
         R::None,
         true,
         false,
         {},
         2,
         false,
         false,
         true,
         false},
        {"stop armed at the only entry, repeat all: nothing",
         1,
         0,
         R::All,
         true,
         false,
         {},
         0,
         false,
         false,
         true,
         false},
        {"stop armed at the last entry, repeat all: wraps, loaded paused",
         3,
         2,
         R::All,
         true,
         false,
         {"Load", "Pause"},
         0,
         true,
         false,
         true,
         false},
        {"queue-end stop at the last entry, even under repeat all: nothing",
         3,
         2,
         R::All,
         false,
         true,
         {},
         2,
         false,
         false,
         false,
         true},
        {"queue-end stop under repeat one: the track repeats, the stop stays armed",
         3,
         2,
         R::One,
         false,
         true,
         {"Seek", "Resume"},
         2,
         false,
         false,
         false,
         false},
        {"repeat one: restart",
         3,
         0,
         R::One,
         false,
         false,
         {"Seek", "Resume"},
         0,
         false,
         false,
         false,
         false},
        {"mid-queue: the next entry",
         3,
         0,
         R::None,
         false,
         false,
         {"Load"},
         1,
         true,
         false,
         false,
         false},
        {"the only entry, repeat all: restart",
         1,
         0,
         R::All,
         false,
         false,
         {"Seek", "Resume"},
         0,
         false,
         false,
         false,
         false},
        {"the last entry, repeat all: wraps",
         3,
         2,
         R::All,
         false,
         false,
         {"Load"},
         0,
         true,
         false,
         false,
         false},
        {"the last entry, repeat none: the queue has ended",
         3,
         2,
         R::None,
         false,
         false,
         {},
         2,
         false,
         true,
         false,
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        // Takes the first row.entries ids, so no row may ask for more than the three that exist.
        set_queue(std::vector<std::int64_t>(ids.begin(), ids.begin() + row.entries), row.current,
                  [&](queue::QueueModel& m) {
                      m.repeat_mode = row.repeat;
                      m.stop_after_track = row.stop_after_track;
                      m.stop_at_queue_end = row.stop_at_queue_end;
                      // The rows share one fixture, and a fired flag from an earlier row must not
                      // reach the checks of the next one.
                      m.stop_after_track_fired = false;
                      m.stop_at_queue_end_fired = false;
                  });
        // With 1 as the starting value, a reset to 0 and an increment to 2 would both fail the
        // check after the step.
        context_->unplayable_streak = 1;
        queue_events();
        const auto before = revision();
        EXPECT_EQ(steps::play_next(app(), links(), true), row.ended);
        EXPECT_EQ(context_->unplayable_streak.load(), 1u) << "the automatic advance keeps it";
        const auto sent = engine_.take();
        EXPECT_EQ(engine_command_names(sent), row.sent);
        EXPECT_EQ(current(), row.current_after);
        EXPECT_EQ(revision() != before, row.revision_moves)
            << "disarming a stop leaves the revision; only a selection raises it";
        with_model([&](const queue::QueueModel& m) {
            EXPECT_EQ(m.stop_after_track_fired, row.after_track_fired);
            EXPECT_EQ(m.stop_at_queue_end_fired, row.queue_end_fired);
            // Reads as an implication: a stop that fired must no longer be armed. Rows in which
            // nothing fired pass both lines whatever the armed flags hold.
            EXPECT_FALSE(row.after_track_fired && m.stop_after_track) << "disarmed when fired";
            EXPECT_FALSE(row.queue_end_fired && m.stop_at_queue_end) << "disarmed when fired";
            // A paused start is recognised by its last command: Load, Pause gives true and Seek,
            // Resume gives false. The test for an empty list comes first because back() must not
            // be called on one.
            const bool paused = !row.sent.empty() && row.sent.back() == "Pause";
            // paused_start must be set exactly when the step loads paused, and then name the track
            // of the entry that became current. After a plain Load or a restart it must be empty.
            EXPECT_EQ(m.paused_start.has_value(), paused);
            if (paused) {
                EXPECT_EQ(*m.paused_start, m.entries[*m.current].track_id);
            }
        });
        // Steps that send nothing to the engine still announce the queue once, the end of the
        // queue included.
        EXPECT_EQ(queue_events().size(), 1u);
    }
}

TEST_F(QueueSteps, UnplayableEntriesAreSteppedOverOncePerEntry) {
    // Braced initializers run from left to right, so the tracks are added in exactly this order:
    // one playable, two unplayable, two playable.
    const std::vector<std::int64_t> ids = {add_track(), add_track(false), add_track(false),
                                           add_track(), add_track()};
    set_queue(ids, 0);
    {
        // The sink lives in its own block, which keeps the messages of this step apart from those
        // of the second case.
        zuno::testing::ScopedRecordingSink log;
        // From entry 0 the step tries 1 and 2, fails on both and loads 3. Only the successful
        // attempt reaches the engine.
        EXPECT_FALSE(steps::play_next(app(), links(), false));
        const auto sent = engine_.take();
        ASSERT_EQ(engine_command_names(sent), Names{"Load"});
        EXPECT_EQ(queue_steps_loaded_track(sent), ids[3]) << "the third entry after the current";
        EXPECT_EQ(current(), 3u);
        std::vector<std::int64_t> skipped;
        for (const auto& record : log->records()) {
            if (record.message == "Skipping a queue entry that cannot be played") {
                EXPECT_EQ(record.level, domain::log::Level::Warn);
                EXPECT_EQ(record.target, "zuno_lib::ipc::queue");
                // The first field of a skip warning must hold the track id as a 64-bit integer,
                // since std::get throws on another type. The ids are collected in the order in
                // which the entries were tried.
                skipped.push_back(std::get<std::int64_t>(record.fields.at(0).value));
            }
        }
        EXPECT_EQ(skipped, (std::vector<std::int64_t>{ids[1], ids[2]}));
        EXPECT_EQ(queue_events().size(), 1u) << "one event for the whole step";
    }

    const std::vector<std::int64_t> none_play = {
        add_track(false), add_track(false), add_track(false), add_track(false), add_track(false)};
    // With no current entry the step begins at 0 and tries 0 to 4. A requested step wraps at the
    // end, so a limit on the attempts is what keeps it from circling such a queue forever.
    set_queue(none_play, -1);
    zuno::testing::ScopedRecordingSink log;
    EXPECT_FALSE(steps::play_next(app(), links(), false));
    EXPECT_TRUE(engine_.take().empty());
    std::size_t warnings = 0;
    for (const auto& record : log->records()) {
        warnings += record.message == "Skipping a queue entry that cannot be played" ? 1 : 0;
    }
    EXPECT_EQ(warnings, 5u) << "one attempt per entry, then it gives up";
    EXPECT_EQ(current(), 4u) << "the last entry tried stays current";
    EXPECT_EQ(queue_events().size(), 1u);

    // An empty queue: the advance logs and still emits.
    set_queue({}, -1);
    zuno::testing::ScopedRecordingSink empty_log;
    // The result is false: an empty queue is reported as a failed advance and not as a queue that
    // has ended.
    EXPECT_FALSE(steps::play_next(app(), links(), true));
    EXPECT_TRUE(empty_log->has_message("Queue advance failed"));
    EXPECT_EQ(queue_events().size(), 1u);
}

TEST_F(QueueSteps, PausedLoadThatCannotPlayEndsTheStep) {
    const std::vector<std::int64_t> ids = {add_track(), add_track(false), add_track()};
    // The armed stop asks for the next entry to be loaded paused, and entry 1 cannot be played.
    // Unlike a normal advance, the step does not go on to entry 2, although that one is playable.
    set_queue(ids, 0, [](queue::QueueModel& m) { m.stop_after_track = true; });
    zuno::testing::ScopedRecordingSink log;
    EXPECT_FALSE(steps::play_next(app(), links(), true));
    EXPECT_TRUE(engine_.take().empty()) << "no Pause for a track that never loaded";
    EXPECT_TRUE(log->has_message("The track playback stopped on cannot be played"));
    EXPECT_EQ(current(), 1u) << "that entry stays current";
}

TEST_F(QueueSteps, PlayQueueFromReplacesStartsAndEmits) {
    const auto playable = add_track();
    const auto gone = add_track(false);

    // Refusals of the new queue: their error, no event, nothing sent.
    const auto empty = steps::play_queue_from(app(), links(), {}, 0, {});
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.error().code(), "QUEUE_EMPTY");
    const std::vector<std::int64_t> one = {playable};
    // A list of one track allows start index 0 only, so 1 is the smallest index that must be
    // refused.
    EXPECT_EQ(steps::play_queue_from(app(), links(), one, 1, {}).error().code(),
              "QUEUE_INDEX_OUT_OF_RANGE");
    EXPECT_TRUE(queue_events().empty());
    EXPECT_TRUE(engine_.take().empty());

    // A first track that cannot be played: its error, the new queue kept and announced.
    const std::vector<std::int64_t> list = {gone, playable};
    context_->unplayable_streak = 2;
    // The caller chose the start entry, so its failure comes back as an error. The step does not
    // move on to the playable entry 1 as play_next would.
    const auto failed = steps::play_queue_from(app(), links(), list, 0, {});
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().code(), "TRACK_NOT_FOUND");
    EXPECT_EQ(context_->unplayable_streak.load(), 0u);
    const auto events = queue_events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["entries"].size(), 2u);
    EXPECT_EQ(events[0]["currentIndex"], 0);

    // A start that works: one Load of the start entry.
    ASSERT_TRUE(steps::play_queue_from(app(), links(), list, 1, {}));
    const auto sent = engine_.take();
    ASSERT_EQ(engine_command_names(sent), Names{"Load"});
    EXPECT_EQ(queue_steps_loaded_track(sent), playable);
    EXPECT_EQ(queue_events().size(), 1u);
}

TEST_F(QueueSteps, PlayQueueFromTellsTheEngineTheRepeatModeWhenItJoinsTracks) {
    const auto track = add_track();
    const std::vector<std::int64_t> list = {track};
    struct Row {
        const char* why;
        bool gapless;
        bool crossfade;
        bool stop_armed;
        // Empty means that no SetRepeat may be sent at all, which differs from sending the mode
        // None.
        std::optional<RepeatMode> sent;
    };
    // Gapless or crossfade alone is enough for the mode to be sent. The model holds repeat one in
    // all four rows, yet an armed stop must turn the mode that is sent into None.
    const Row rows[] = {
        {"gapless on", true, false, false, RepeatMode::One},
        {"crossfade on, gapless off: the engine loops under one here too", false, true, false,
         RepeatMode::One},
        {"both off: not sent", false, false, false, std::nullopt},
        {"a stop after the current track armed: none", true, false, true, RepeatMode::None},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        // Set straight on the model before the start. play_queue_from replaces the entries, and
        // these rows work only if it keeps the repeat mode and the stop flag.
        with_model([&](queue::QueueModel& m) {
            m.repeat_mode = RepeatMode::One;
            m.stop_after_track = row.stop_armed;
            return 0;
        });
        engine_plays(std::nullopt, 0, row.gapless, row.crossfade);
        ASSERT_TRUE(steps::play_queue_from(app(), links(), list, 0, {}));
        const auto sent = engine_.take();
        if (row.sent) {
            // The order counts as well: the engine must know the repeat mode before the track
            // arrives. The assertion also guards the access to sent[0] below.
            ASSERT_EQ(engine_command_names(sent), (Names{"SetRepeat", "Load"}));
            EXPECT_EQ(std::get<commands::SetRepeat>(sent[0]).mode, *row.sent);
        } else {
            EXPECT_EQ(engine_command_names(sent), Names{"Load"});
        }
    }
}

TEST_F(QueueSteps, LoadFailuresOfTheEngineReachTheCaller) {
    const auto track = add_track();
    const std::vector<std::int64_t> list = {track};

    // A copy of the links that drops its engine pointer. The fixture's own engine stays connected,
    // so the last case can still close it.
    auto no_engine = links();
    no_engine.engine.reset();
    const auto unavailable = steps::play_queue_from(app(), no_engine, list, 0, {});
    ASSERT_FALSE(unavailable);
    EXPECT_EQ(unavailable.error().message(), "The audio engine is unavailable");

    auto failed_start = links();
    failed_start.engine = std::make_shared<zuno::audio::EngineHandle>();
    // Here a handle exists, but it holds the error of a failed start in place of working commands.
    // The caller sees the same message as with no handle at all.
    failed_start.engine->commands = std::make_shared<const zuno::audio::AudioError>(
        zuno::audio::audio_errors::NoOutputDevice{});
    EXPECT_EQ(steps::play_queue_from(app(), failed_start, list, 0, {}).error().message(),
              "The audio engine is unavailable");

    // Closing comes last because the fixture's engine takes no more commands afterwards. This case
    // has its own message, which tells a stopped engine from an unavailable one.
    engine_.close();
    const auto stopped = steps::play_queue_from(app(), links(), list, 0, {});
    ASSERT_FALSE(stopped);
    EXPECT_EQ(stopped.error().message(), "The audio engine has stopped");
    EXPECT_EQ(queue_events().size(), 3u) << "each failed start still announces the queue";
}

}  // namespace
}  // namespace zuno::core::playback
