// The queue navigation commands and the two mode switches called as the page calls them, over a
// real library and the test engine link: the order of play_queue's checks, what the engine is
// sent, the revision, and `queue:changed` before the reply.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "playback/queue_commands_fixture.hpp"
#include "zuno/testing/repeated_text.hpp"

namespace zuno::core::playback {
namespace {

using nlohmann::json;
using Names = std::vector<std::string>;
using Tracks = std::vector<std::int64_t>;

using QueueNavigation = testing::QueueCommandsFixture;

// Calls the queue commands by name with JSON arguments, as the page does, and compares the reply,
// the events before it, the engine commands and the queue revision with what each case expects. A
// test first writes the queue straight into the model and, where the engine's position or join
// flags matter, publishes an engine state for the command to go by. Where the revision is
// compared, it is read after that setup, so only the command can move it. The helper takes the
// mode out of a SetRepeat and throws on another kind of command, so its caller checks the kind
// first.
domain::RepeatMode navigation_repeat_sent(const zuno::audio::EngineCommand& command) {
    return std::get<zuno::audio::engine_commands::SetRepeat>(command).mode;
}

TEST_F(QueueNavigation, PlayQueueChecksInOrderAndChangesNothingWhenRefused) {
    const auto ids = add_tracks(3);
    // The queue starts with one entry, so a refused call that emptied or refilled it would show in
    // the entry ids.
    set_queue({ids[2]}, 0);
    const json bad_source{{"kind", "album"}, {"id", 0}, {"label", ""}};
    struct Case {
        const char* why;
        json args;
        std::string refused;  // code: message
    };
    // Arguments with two faults show the order of the checks, as the refusal names the one found
    // first: 250,001 ids with start 250,000 is refused for the ids, and start 250,000 with source
    // id 0 for the start. Start 3 of 3 fails only against the length of the list, whose last
    // position is 2.
    const Case cases[] = {
        {"an empty list",
         {{"trackIds", json::array()}, {"startIndex", 0}},
         "QUEUE_EMPTY: No tracks provided to play"},
        {"start 3 of 3",
         {{"trackIds", ids}, {"startIndex", 3}},
         "QUEUE_INDEX_OUT_OF_RANGE: Invalid starting track position"},
        {"start 250,000, before the queue is looked at",
         {{"trackIds", ids}, {"startIndex", 250'000}},
         "IPC_INVALID_ARGUMENT: Invalid argument: queue position"},
        {"250,001 ids, before the start index",
         {{"trackIds", Tracks(250'001, 1)}, {"startIndex", 250'000}},
         "IPC_INVALID_ARGUMENT: Invalid argument: too many track ids"},
        {"ids 5, 0, 7, before the start index",
         {{"trackIds", {5, 0, 7}}, {"startIndex", 250'000}},
         "IPC_INVALID_ARGUMENT: Invalid argument: track id"},
        {"the start index before the source",
         {{"trackIds", ids}, {"startIndex", 250'000}, {"source", bad_source}},
         "IPC_INVALID_ARGUMENT: Invalid argument: queue position"},
        {"source id 0",
         {{"trackIds", ids}, {"startIndex", 0}, {"source", bad_source}},
         "IPC_INVALID_ARGUMENT: Invalid argument: source id"},
        {"a label of 501 characters",
         {{"trackIds", ids},
          {"startIndex", 0},
          {"source", {{"kind", "album"}, {"label", zuno::testing::repeated_text("ü", 501)}}}},
         "IPC_INVALID_ARGUMENT: Invalid argument: source label is too long"},
    };
    // Taken once for all cases, as none may change the queue; the revision is read anew in each
    // round.
    const auto queue_before = entry_ids();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const auto before = revision();
        const auto run = call("play_queue", c.args);
        EXPECT_EQ(run.code() + ": " + run.message(), c.refused);
        EXPECT_TRUE(run.before_reply.empty());
        EXPECT_TRUE(sent_commands().empty()) << "no engine command";
        EXPECT_EQ(revision(), before);
        EXPECT_EQ(entry_ids(), queue_before);
    }

    // In UTF-8 `ü` takes two bytes, so this label is 1,000 bytes long and passes only if the limit
    // counts characters.
    const auto long_label = zuno::testing::repeated_text("ü", 500);
    const auto run = call("play_queue", {{"trackIds", ids},
                                         {"startIndex", 1},
                                         {"source", {{"kind", "album"}, {"label", long_label}}}});
    ASSERT_TRUE(run.ok()) << run.outcome.json;
    EXPECT_EQ(tracks(), ids) << "a label of 500 characters passes";
    EXPECT_EQ(current(), 1u);
}

TEST_F(QueueNavigation, PlayQueueStartsPublishesAndTellsTheEngineTheRepeatModeWhenItJoins) {
    const auto ids = add_tracks(3);
    // In the library but with no file on disk, so it can be queued and not started.
    const auto gone = add_track(false);
    struct Case {
        const char* why;
        Tracks tracks;
        bool gapless;
        bool crossfade;
        Names sent;
        std::string error;
    };
    // Either join flag alone is enough for SetRepeat, which goes out before the Load. In the last
    // case the start fails at index 0, yet the queue keeps both entries with that index current,
    // and the playable second track is not tried.
    const Case cases[] = {
        {"both off: Load alone", ids, false, false, {"Load"}, ""},
        {"crossfade on, gapless off: SetRepeat first (the engine joins)",
         ids,
         false,
         true,
         {"SetRepeat", "Load"},
         ""},
        {"gapless on", ids, true, false, {"SetRepeat", "Load"}, ""},
        {"a start that fails answers after the event",
         {gone, ids[0]},
         false,
         false,
         {},
         "TRACK_NOT_FOUND"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Each round empties the queue and sets repeat to All again, since the command before left
        // its own entries.
        set_queue({}, -1, [](queue::QueueModel& m) { m.repeat_mode = domain::RepeatMode::All; });
        engine_plays(std::nullopt, 0, c.gapless, c.crossfade);
        const auto run = call("play_queue", {{"trackIds", c.tracks}, {"startIndex", 0}});
        EXPECT_EQ(run.code(), c.error);
        EXPECT_EQ(sent_commands(), c.sent);
        ASSERT_EQ(run.before_reply.size(), 1u) << "queue:changed before the reply";
        const auto& state = run.before_reply[0];
        EXPECT_EQ(state["entries"].size(), c.tracks.size());
        EXPECT_EQ(state["currentIndex"], 0);
        EXPECT_EQ(state["source"], (json{{"kind", "tracks"}, {"id", nullptr}, {"label", ""}}))
            << "no source: the default one";
    }
}

TEST_F(QueueNavigation, JumpToAnEntry) {
    const auto ids = add_tracks(5);
    // X (current), its block A, B, C, then p.
    const auto reset = [&] {
        // Index 0 is current, 1 to 3 are the block and 4 lies outside it, so the flags start as
        // false, true, true, true, false.
        set_queue(ids, 0, [](queue::QueueModel& m) {
            for (std::size_t i = 1; i <= 3; ++i) {
                m.entries[i].next_up = true;
            }
        });
    };
    reset();
    auto before = revision();
    // A freshly generated id has the right form, so the refusal comes from the lookup in the queue
    // and not from decoding.
    const auto unknown =
        call("jump_to_queue_entry", {{"entryId", domain::EntryId::generate().to_string()}});
    EXPECT_EQ(unknown.code(), "QUEUE_ENTRY_NOT_FOUND");
    EXPECT_EQ(unknown.message(), "That entry is not in the queue");
    EXPECT_TRUE(unknown.before_reply.empty());
    EXPECT_TRUE(sent_commands().empty());
    EXPECT_EQ(revision(), before);

    // Set above zero so that the reset by a successful jump can be seen.
    context_->unplayable_streak = 2;
    const auto own = call("jump_to_queue_entry", {{"entryId", entry_text(0)}});
    ASSERT_TRUE(own.ok()) << own.outcome.json;
    EXPECT_EQ(sent_commands(), Names{"Load"}) << "the same track again";
    EXPECT_EQ(revision(), before + 1);
    EXPECT_EQ(own.before_reply.size(), 1u);
    EXPECT_EQ(context_->unplayable_streak.load(), 0u);

    reset();
    const auto into = call("jump_to_queue_entry", {{"entryId", entry_text(2)}});
    ASSERT_TRUE(into.ok()) << into.outcome.json;
    EXPECT_EQ(current(), 2u);
    // The target at index 2, now the current entry, loses its own flag along with index 1; only
    // index 3 stays flagged.
    EXPECT_EQ(flags(), (std::vector<bool>{false, false, false, true, false}))
        << "into the block: the entries before it lose their flags, C after it keeps its own";
}

TEST_F(QueueNavigation, PreviousNextAndClear) {
    const auto ids = add_tracks(3);
    struct Previous {
        const char* why;
        std::uint64_t position_ms;
        Names sent;
        std::size_t current_after;
        bool revision_moves;
    };
    // The rows stand on either side of the limit: 3,000 ms still goes back, from index 1 to 0, and
    // one millisecond more restarts the current track with Seek and Resume. The queue does not
    // change then, so the revision stays.
    const Previous previous[] = {
        {"at 3,000 ms: the previous entry", 3000, {"Load"}, 0, true},
        {"at 3,001 ms: the current track from its start", 3001, {"Seek", "Resume"}, 1, false},
    };
    for (const auto& p : previous) {
        SCOPED_TRACE(p.why);
        set_queue(ids, 1);
        engine_plays(ids[1], p.position_ms);
        const auto before = revision();
        const auto run = call("play_previous_track");
        ASSERT_TRUE(run.ok()) << run.outcome.json;
        EXPECT_EQ(sent_commands(), p.sent);
        EXPECT_EQ(current(), p.current_after);
        EXPECT_EQ(revision() != before, p.revision_moves);
        EXPECT_EQ(run.before_reply.size(), 1u) << "emitted after a restart as well";
    }

    // The engine state of the last round is still published, playing at 3,001 ms; with the queue
    // empty the command must send it nothing all the same.
    set_queue({}, -1);
    const auto next = call("play_next_track");
    ASSERT_TRUE(next.ok());
    EXPECT_TRUE(next.value().is_null()) << "an empty queue answers null";
    EXPECT_EQ(next.before_reply.size(), 1u) << "and emits";
    EXPECT_TRUE(sent_commands().empty());

    struct Clear {
        const char* why;
        int current;
        bool upcoming_only;
        Tracks tracks;
        Names sent;
    };
    // With index 1 of three current, only the third track is upcoming and goes. With no current
    // entry all three count as upcoming, yet the engine gets no Stop; that belongs to the full
    // clear.
    const Clear clears[] = {
        {"upcoming only: the current entry and its history stay", 1, true, {ids[0], ids[1]}, {}},
        {"upcoming only with no current entry: everything goes, no Stop", -1, true, {}, {}},
        {"everything: the engine stops", 1, false, {}, {"Stop"}},
    };
    for (const auto& c : clears) {
        SCOPED_TRACE(c.why);
        set_queue(ids, c.current);
        const auto before = revision();
        const auto run = call("clear_queue", {{"upcomingOnly", c.upcoming_only}});
        ASSERT_TRUE(run.ok()) << run.outcome.json;
        EXPECT_EQ(tracks(), c.tracks);
        EXPECT_EQ(sent_commands(), c.sent);
        EXPECT_EQ(revision(), before + 1);
        ASSERT_EQ(run.before_reply.size(), 1u);
        if (c.tracks.empty()) {
            EXPECT_EQ(run.before_reply[0]["entries"], json::array());
            EXPECT_EQ(run.before_reply[0]["currentIndex"], -1);
            EXPECT_TRUE(run.before_reply[0]["source"].is_null());
        }
    }
}

TEST_F(QueueNavigation, ToggleRepeatCyclesAndTellsAJoiningEngine) {
    struct Case {
        const char* why;
        bool gapless;
        bool crossfade;
        bool stop_after_track;
        std::vector<domain::RepeatMode> sent;
    };
    using domain::RepeatMode;
    // The cycle starts at None, so three calls give All, One and None again. With a stop armed the
    // queue and the reply still go round, but the engine is told None each time.
    const Case cases[] = {
        {"both off: the engine is never told", false, false, false, {}},
        {"crossfade on, gapless off: told each time",
         false,
         true,
         false,
         {RepeatMode::All, RepeatMode::One, RepeatMode::None}},
        {"a stop after the track armed: none each time",
         true,
         false,
         true,
         {RepeatMode::None, RepeatMode::None, RepeatMode::None}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        set_queue({1, 2}, 0, [&](queue::QueueModel& m) {
            m.repeat_mode = RepeatMode::None;
            m.stop_after_track = c.stop_after_track;
        });
        engine_plays(1, 0, c.gapless, c.crossfade);
        // Takes away commands left from before, so that the loop collects only what the toggles
        // send.
        engine_.take();
        const auto before = revision();
        std::vector<domain::RepeatMode> sent;
        for (const char* answer : {"all", "one", "none"}) {
            const auto run = call("toggle_repeat");
            ASSERT_TRUE(run.ok()) << run.outcome.json;
            EXPECT_EQ(run.value(), answer);
            ASSERT_EQ(run.before_reply.size(), 1u) << "one event before each reply";
            EXPECT_EQ(run.before_reply[0]["repeatMode"], answer);
            for (const auto& command : engine_.take()) {
                if (std::holds_alternative<zuno::audio::engine_commands::SetRepeat>(command)) {
                    sent.push_back(navigation_repeat_sent(command));
                }
            }
        }
        EXPECT_EQ(revision(), before + 3);
        EXPECT_EQ(sent, c.sent);
    }
}

TEST_F(QueueNavigation, SetShuffleModeAlwaysPublishes) {
    set_queue({1}, 0);
    // Read once: the first call leaves the revision as it was, so the second is measured from the
    // same value.
    auto before = revision();
    const auto same = call("set_shuffle_mode", {{"mode", "standard"}});
    ASSERT_TRUE(same.ok());
    ASSERT_EQ(same.before_reply.size(), 1u) << "the mode already set still emits";
    EXPECT_EQ(same.before_reply[0]["revision"], before) << "with the revision unchanged";

    const auto other = call("set_shuffle_mode", {{"mode", "dust_off"}});
    ASSERT_TRUE(other.ok());
    ASSERT_EQ(other.before_reply.size(), 1u);
    EXPECT_EQ(other.before_reply[0]["shuffleMode"], "dust_off");
    EXPECT_EQ(revision(), before + 1);
    EXPECT_TRUE(sent_commands().empty()) << "the engine is not told";

    // An unknown mode is the exception to the test's name: it never reaches the queue, so no event
    // goes out, and the error is a plain string.
    const auto unknown = call("set_shuffle_mode", {{"mode", "random"}});
    EXPECT_TRUE(unknown.value().is_string()) << "refused while decoding";
    EXPECT_TRUE(unknown.before_reply.empty());
}

}  // namespace
}  // namespace zuno::core::playback
