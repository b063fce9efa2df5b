// The queue following a track the engine started by itself: where the current entry moves, what
// happens to the "play next" flags, and which armed stops take effect.
#include <gtest/gtest.h>

#include "zuno/core/queue/queue_catch_up.hpp"

namespace zuno::core::queue {
namespace {

// Entries of these tracks, flagged "play next" where `next_up` says so.
void fill(PlayQueue& queue, const std::vector<std::int64_t>& tracks,
          std::optional<std::size_t> current, const std::vector<bool>& next_up = {}) {
    // Entries start unflagged, so next_up may be shorter than tracks and the rest stay plain. It
    // must not be longer, as the loop indexes the entries by it.
    auto& model = queue.model;
    model.entries = make_queue_entries(tracks, std::make_shared<const domain::PlaySource>(), false);
    for (std::size_t i = 0; i < next_up.size(); ++i) {
        model.entries[i].next_up = next_up[i];
    }
    model.current = current;
}

// The search begins behind the current entry and wraps round to the front. With tracks 1, 2, 1 and
// the second 1 current, a started 1 therefore means index 0, not staying at index 2.
TEST(QueueCatchUp, TheCurrentEntryFollowsTheStartedTrack) {
    struct Case {
        const char* reason;
        std::vector<std::int64_t> tracks;
        std::optional<std::size_t> current;
        std::int64_t started;
        CatchUp expected;
        std::optional<std::size_t> current_after;
    };
    const std::vector<Case> cases = {
        {"A, B, C with A current, B started", {1, 2, 3}, 0, 2, {true, false}, 1},
        {"A, B, A at the second A: wraps to index 0", {1, 2, 1}, 2, 1, {true, false}, 0},
        {"a track in no entry: nothing", {1, 2, 3}, 0, 9, {false, false}, 0},
        {"no current entry: the first holding it", {1, 2, 3}, std::nullopt, 3, {true, false}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        PlayQueue queue;
        fill(queue, c.tracks, c.current);
        // Set beforehand so that both outcomes show: a move clears it, and a track found in no
        // entry leaves it, the current index and the revision as they were.
        queue.model.paused_start = 5;
        const auto revision = queue.model.revision;
        EXPECT_EQ(queue_catch_up(queue, c.started), c.expected);
        EXPECT_EQ(queue.model.current, c.current_after);
        EXPECT_EQ(queue.model.revision, revision + (c.expected.queue_changed ? 1 : 0));
        EXPECT_EQ(queue.model.paused_start.has_value(), !c.expected.queue_changed)
            << "the pending-advance mark goes with a move";
    }
}

// A stop that takes effect changes from armed to fired, and the result's second member reports it.
// The queue still moves to the started track in all four rows.
TEST(QueueCatchUp, ADueStopTakesEffectAtTheStart) {
    struct Case {
        const char* reason;
        std::size_t current;
        domain::RepeatMode repeat;
        bool stop_after_track;
        bool stop_at_end;
        std::int64_t started;
        bool stop;
    };
    const std::vector<Case> cases = {
        {"stop after current armed", 0, domain::RepeatMode::None, true, false, 2, true},
        {"stop at the end, last entry, repeat all wrapping", 2, domain::RepeatMode::All, false,
         true, 1, true},
        {"stop at the end under repeat one: not fired", 2, domain::RepeatMode::One, false, true, 1,
         false},
        {"stop at the end, not the last entry: not fired", 0, domain::RepeatMode::All, false, true,
         2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        PlayQueue queue;
        fill(queue, {1, 2, 3}, c.current);
        queue.model.repeat_mode = c.repeat;
        queue.model.stop_after_track = c.stop_after_track;
        queue.model.stop_at_queue_end = c.stop_at_end;
        EXPECT_EQ(queue_catch_up(queue, c.started), (CatchUp{true, c.stop}));
        // Stop after the track needs no further condition, while stop at the end also depends on
        // the position and the repeat mode.
        EXPECT_EQ(queue.model.stop_after_track_fired, c.stop_after_track);
        EXPECT_FALSE(queue.model.stop_after_track);
        EXPECT_EQ(queue.model.stop_at_queue_end_fired, c.stop && c.stop_at_end);
        // A stop at the end that was not due stays armed for later; only firing disarms it.
        EXPECT_EQ(queue.model.stop_at_queue_end, c.stop_at_end && !c.stop);
    }
}

// Flagged entries form one unbroken block right behind the current entry. When B becomes current
// it leaves the block, and C now follows directly and keeps its flag. D has none and so ends the
// block, which is why E, though flagged before, is cleared.
TEST(QueueCatchUp, ThePlayNextFlagsAfterTheMove) {
    PlayQueue queue;
    // current A, then B(next), C(next), D, E(next); the engine starts B.
    fill(queue, {1, 2, 3, 4, 5}, 0, {false, true, true, false, true});
    EXPECT_TRUE(follow_started_track(queue.model, 2));
    std::vector<bool> flags;
    for (const auto& entry : queue.model.entries) {
        flags.push_back(entry.next_up);
    }
    EXPECT_EQ(flags, (std::vector<bool>{false, false, true, false, false}))
        << "B is current, C keeps its flag, D has none, E loses it";
}

}  // namespace
}  // namespace zuno::core::queue
