// The queue editing commands called as the page calls them: where new entries go and which
// flags they carry, the size bound, the play source argument, removals, moves and the upcoming
// reshuffle. Each row checks the reply, the queue afterwards, the revision and that a change
// reaches the page as one `queue:changed` before the reply (and a refusal as none).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "playback/queue_commands_fixture.hpp"
#include "zuno/testing/repeated_text.hpp"

namespace zuno::core::playback {
namespace {

using nlohmann::json;
using Tracks = std::vector<std::int64_t>;
using Flags = std::vector<bool>;

using QueueEditing = testing::QueueCommandsFixture;

// A queue of `tracks` with `current` (-1 for none) and the "play next" flags as given.
void editing_set_flags(queue::QueueModel& model, const Flags& flags) {
    // The list may be shorter than the queue, in which case later entries keep the flag they have.
    // It must not be longer, as the index is used on the entries unchecked.
    for (std::size_t i = 0; i < flags.size(); ++i) {
        model.entries[i].next_up = flags[i];
    }
}

// The first table is one running story on a single queue, while the second rebuilds the queue for
// each row, because its rows need different current entries.
TEST_F(QueueEditing, AddPutsNextEntriesAfterTheBlockAndEndEntriesLast) {
    set_queue({10, 20, 30}, 0);
    struct Step {
        const char* why;
        Tracks ids;
        const char* position;
        Tracks tracks;
        Flags flags;
    };
    // Order matters here, as a row's expected queue is the next row's starting point. Adding 3 as
    // "next" lands at index 3, behind 1 and 2 rather than directly behind 10, so successive "next"
    // additions play in the order they were asked for.
    const Step steps[] = {
        {"next while X is current: right after it, flagged",
         {1, 2},
         "next",
         {10, 1, 2, 20, 30},
         {false, true, true, false, false}},
        {"next again: after the earlier next entries",
         {3},
         "next",
         {10, 1, 2, 3, 20, 30},
         {false, true, true, true, false, false}},
        {"end: appended plain, the block left as it was",
         {4},
         "end",
         {10, 1, 2, 3, 20, 30, 4},
         {false, true, true, true, false, false, false}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.why);
        // Read anew for each step, since every step raises the revision by one.
        const auto before = revision();
        const auto run =
            call("add_to_queue", {{"trackIds", step.ids}, {"position", step.position}});
        ASSERT_TRUE(run.ok()) << run.outcome.json;
        EXPECT_TRUE(run.value().is_null());
        EXPECT_EQ(tracks(), step.tracks);
        EXPECT_EQ(flags(), step.flags);
        EXPECT_EQ(revision(), before + 1);
        // This has to stop the test on failure, because the next line indexes the first event.
        ASSERT_EQ(run.before_reply.size(), 1u) << "queue:changed before the reply";
        EXPECT_EQ(run.before_reply[0]["revision"], before + 1);
        EXPECT_TRUE(run.after_reply.empty());
    }

    struct Case {
        const char* why;
        Tracks queue;
        int current;
        Tracks tracks;
        Flags flags;
    };
    // With 20 current at index 1 there is nothing behind it, yet the new entry is still flagged,
    // so the flag follows from having a current entry and not from the position. With -1 there is
    // no entry to be next after, and the same request yields a plain entry.
    const Case cases[] = {
        {"next at the last entry: appended, flagged",
         {10, 20},
         1,
         {10, 20, 1},
         {false, false, true}},
        {"next with no current entry: as end, plain",
         {10, 20},
         -1,
         {10, 20, 1},
         {false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        set_queue(c.queue, c.current);
        const auto run = call("add_to_queue", {{"trackIds", {1}}, {"position", "next"}});
        ASSERT_TRUE(run.ok()) << run.outcome.json;
        EXPECT_EQ(tracks(), c.tracks);
        EXPECT_EQ(flags(), c.flags);
    }
}

TEST_F(QueueEditing, TheQueueHoldsAtMost250000Entries) {
    // The parentheses matter: they build 249,998 copies of track 5, where braces would make a
    // queue of the two tracks 249,998 and 5.
    set_queue(Tracks(249'998, 5), 0);
    const auto before = revision();
    // 249,998 + 3 = 250,001, one over the bound. The addition is refused as a whole; it does not
    // fill the two places that are left.
    const auto three = call("add_to_queue", {{"trackIds", {1, 2, 3}}, {"position", "end"}});
    EXPECT_EQ(three.code(), "QUEUE_FULL");
    EXPECT_EQ(three.message(), "The queue is full");
    EXPECT_TRUE(three.before_reply.empty()) << "a refusal emits nothing";
    EXPECT_EQ(revision(), before);
    EXPECT_EQ(tracks().size(), 249'998u);

    // 249,998 + 2 = 250,000, exactly the bound. This also relies on the refused call above having
    // left nothing behind.
    const auto two = call("add_to_queue", {{"trackIds", {1, 2}}, {"position", "end"}});
    ASSERT_TRUE(two.ok()) << two.outcome.json;
    EXPECT_EQ(tracks().size(), 250'000u) << "an addition that ends at the bound passes";

    const auto full = revision();
    // 250,000 + 0 does not exceed the bound, so adding nothing to a full queue is accepted. The
    // event repeats the current revision, so a listener cannot take an event as proof that the
    // revision rose.
    const auto none = call("add_to_queue", {{"trackIds", json::array()}, {"position", "next"}});
    ASSERT_TRUE(none.ok()) << none.outcome.json;
    ASSERT_EQ(none.before_reply.size(), 1u) << "an empty list still emits";
    EXPECT_EQ(none.before_reply[0]["revision"], full) << "with the revision unchanged";
    EXPECT_EQ(revision(), full);
}

TEST_F(QueueEditing, ThePlaySourceArgument) {
    // In UTF-8 this letter takes two bytes, so 500 of them are 1,000 bytes. That they pass and 501
    // do not shows that the limit counts characters; plain ASCII labels could not tell the two
    // apart.
    const std::string label_500 = zuno::testing::repeated_text("é", 500);
    const std::string label_501 = zuno::testing::repeated_text("é", 501);
    // A row describes either an accepted source through `read`, with `refused` left empty, or a
    // refusal through `refused` and `message`, with `read` left at its default and not looked at.
    struct Case {
        const char* why;
        std::optional<json> source;  // absent: no `source` key
        // The new entry's source, or the refusal: an error code, or "rejected" for the
        // framework's decoding refusal.
        domain::PlaySource read;
        std::string refused;
        std::string message = {};
    };
    using K = domain::PlaySourceKind;
    // Refusals come from two stages. Decoding turns down wrong shapes and types: 5.0 is refused
    // though it is a whole number, 2^64 - 1 does not fit a signed 64-bit id, and the array form
    // takes exactly three values. A source that decodes, such as one with id -3, 0 or a
    // 501-character label, is then refused by the command's own checks with an error code.
    const Case cases[] = {
        {"no source: the default one", std::nullopt, {K::Tracks, std::nullopt, ""}, ""},
        {"null: the default one", json(nullptr), {K::Tracks, std::nullopt, ""}, ""},
        {"a null id: no id",
         json{{"kind", "album"}, {"id", nullptr}, {"label", "A"}},
         {K::Album, std::nullopt, "A"},
         ""},
        {"no id key: no id",
         json{{"kind", "folder"}, {"label", "F"}},
         {K::Folder, std::nullopt, "F"},
         ""},
        {"the array form: kind, id, label",
         json::array({"artist", 7, "B"}),
         {K::Artist, 7, "B"},
         ""},
        {"an extra key is ignored",
         json{{"kind", "genre"}, {"label", "G"}, {"x", {1, 2}}},
         {K::Genre, std::nullopt, "G"},
         ""},
        {"a label of 500 characters passes",
         json{{"kind", "search"}, {"label", label_500}},
         {K::Search, std::nullopt, label_500},
         ""},
        {"an unknown kind", json{{"kind", "podcast"}, {"label", ""}}, {}, "rejected"},
        {"a missing label", json{{"kind", "album"}, {"id", 3}}, {}, "rejected"},
        {"a label that is no string", json{{"kind", "album"}, {"label", 3}}, {}, "rejected"},
        {"a float id", json{{"kind", "album"}, {"id", 5.0}, {"label", ""}}, {}, "rejected"},
        {"an id above the signed 64-bit range",
         json{{"kind", "album"}, {"id", 18446744073709551615ull}, {"label", ""}},
         {},
         "rejected"},
        {"an array of two values", json::array({"album", 1}), {}, "rejected"},
        {"an array of four values", json::array({"album", 1, "x", 2}), {}, "rejected"},
        {"a string", json("album"), {}, "rejected"},
        {"a negative id is read, then refused",
         json{{"kind", "album"}, {"id", -3}, {"label", ""}},
         {},
         "IPC_INVALID_ARGUMENT",
         "Invalid argument: source id"},
        {"an id of 0",
         json{{"kind", "album"}, {"id", 0}, {"label", ""}},
         {},
         "IPC_INVALID_ARGUMENT",
         "Invalid argument: source id"},
        {"a label of 501 characters",
         json{{"kind", "album"}, {"label", label_501}},
         {},
         "IPC_INVALID_ARGUMENT",
         "Invalid argument: source label is too long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // A fresh queue of one entry per row, so that the last entry is the one just added and a
        // refusal can be checked against track 10 alone.
        set_queue({10}, 0);
        json args{{"trackIds", {1}}, {"position", "end"}};
        // The key is set only when the row has a value. That keeps "no key" apart from the row
        // whose value is JSON null, which is sent as an explicit null.
        if (c.source) {
            args["source"] = *c.source;
        }
        const auto before = revision();
        const auto run = call("add_to_queue", args);
        if (c.refused.empty()) {
            ASSERT_TRUE(run.ok()) << run.outcome.json;
            // The added entry must hold a source even when the call gave none, as the default one
            // is stored with it; the dereference depends on that.
            const auto source =
                with_model([](const queue::QueueModel& m) { return *m.entries.back().source; });
            EXPECT_EQ(source, c.read);
            continue;
        }
        EXPECT_FALSE(run.ok());
        // "rejected" is this table's own marker and not a code on the wire. Such a refusal arrives
        // as a bare JSON string, which `message()` hands back as it is. Only its beginning is
        // compared, since the rest depends on what was wrong with the value.
        if (c.refused == "rejected") {
            EXPECT_TRUE(run.value().is_string()) << "the framework's text: " << run.outcome.json;
            EXPECT_TRUE(
                run.message().starts_with("invalid args `source` for command `add_to_queue`"))
                << run.message();
        } else {
            EXPECT_EQ(run.code(), c.refused);
            EXPECT_EQ(run.message(), c.message);
        }
        // Both kinds of refusal share these checks: no event, the same revision and the queue as
        // it was.
        EXPECT_TRUE(run.before_reply.empty());
        EXPECT_EQ(revision(), before);
        EXPECT_EQ(tracks(), Tracks{10});
    }

    // A key given twice shows only in the text: read as stored text it is refused, while a
    // parsed argument object has kept the last value already.
    const char* twice = R"({"kind":"album","kind":"artist","label":""})";
    // This goes to the reader directly because `call` takes an argument object that is already
    // parsed, where the first "kind" would be gone before the command could see it.
    const auto read = domain::wire::read_json_text<domain::PlaySource>(twice);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error(), "duplicate field `kind`");
    EXPECT_EQ(json::parse(twice)["kind"], "artist");
}

// Each row breaks two rules at once, and the message tells which check came first. Taken together
// the rows pin the order: number of ids, the ids themselves, the source label, the source id.
TEST_F(QueueEditing, ChecksRunInOrderBeforeTheQueueIsTouched) {
    set_queue({10}, 0);
    struct Case {
        const char* why;
        json args;
        std::string message;
    };
    // In the first row all 250,001 ids are 0 and so invalid too, yet the count is what gets
    // reported. In the last row the label is one character too long and the source id is 0, and
    // the label wins. Swapping two checks in the command would change these messages.
    const Case cases[] = {
        {"too many ids before a bad id",
         {{"trackIds", Tracks(250'001, 0)}, {"position", "end"}},
         "Invalid argument: too many track ids"},
        {"a bad id before the source",
         {{"trackIds", {5, 0, 7}},
          {"position", "end"},
          {"source", {{"kind", "album"}, {"id", 0}, {"label", ""}}}},
         "Invalid argument: track id"},
        {"the label before the source id",
         {{"trackIds", {5}},
          {"position", "end"},
          {"source", {{"kind", "album"}, {"id", 0}, {"label", std::string(501, 'x')}}}},
         "Invalid argument: source label is too long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const auto run = call("add_to_queue", c.args);
        // `code()` answers an empty text for a call that succeeded, so a row that is wrongly
        // accepted fails here as well.
        EXPECT_EQ(run.code(), "IPC_INVALID_ARGUMENT");
        EXPECT_EQ(run.message(), c.message);
        EXPECT_TRUE(run.before_reply.empty());
    }
    // The queue is set once, before the loop, so this one check covers what any of the rows might
    // have added.
    EXPECT_EQ(tracks(), Tracks{10});
}

TEST_F(QueueEditing, Removal) {
    // a, b, X (current), A and B (its block), c.
    const Tracks queue_tracks{1, 2, 10, 11, 12, 3};
    const Flags queue_flags{false, false, false, true, true, false};
    // Puts back the same six entries with track 10 current at index 2 and the two entries behind
    // it flagged. The rows remove entries, so each needs this before it starts.
    const auto reset = [&] {
        set_queue(queue_tracks, 2,
                  [&](queue::QueueModel& m) { editing_set_flags(m, queue_flags); });
    };
    // Entries are named by index, as their ids are known only once the queue has been built. The
    // loop translates the indices into ids.
    struct Case {
        const char* why;
        std::vector<std::size_t> remove;  // indices of the entries listed
        bool add_unknown;
        std::string code;  // empty: removed
        Tracks tracks;
        Flags flags;
        std::optional<std::size_t> current;
        // Stands for the event and the revision together: a removal that changes the queue sends
        // one event and raises the revision by one, any other does neither.
        bool emits;
    };
    // Removal is all or nothing when the current entry is listed: in the first row entry 0 stays
    // too. Ids that match no entry are passed over. In the last row index 3 is listed twice beside
    // an unknown id, and just track 11 goes; track 12 moves up to index 3 and keeps its flag.
    // Removing indices 0 and 1 shifts the current index from 2 to 0.
    const Case cases[] = {
        {"the current entry among others: nothing removed",
         {0, 2},
         false,
         "QUEUE_CANNOT_REMOVE_CURRENT",
         queue_tracks,
         queue_flags,
         2,
         false},
        {"ids not in the queue: nothing, no event",
         {},
         true,
         "",
         queue_tracks,
         queue_flags,
         2,
         false},
        {"an empty list: nothing, no event", {}, false, "", queue_tracks, queue_flags, 2, false},
        {"entries before the current one: it stays current at its new index",
         {0, 1},
         false,
         "",
         {10, 11, 12, 3},
         {false, true, true, false},
         0,
         true},
        {"an entry of the block: the rest of it closes up, flagged",
         {3, 3},
         true,
         "",
         {1, 2, 10, 12, 3},
         {false, false, false, true, false},
         2,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        reset();
        // Made an array from the start, because a default JSON value is null and the row that
        // lists nothing would then send null instead of an empty list.
        json ids = json::array();
        for (const auto index : c.remove) {
            ids.push_back(entry_text(index));
        }
        if (c.add_unknown) {
            ids.push_back(domain::EntryId::generate().to_string());
        }
        const auto before = revision();
        const auto run = call("remove_from_queue", {{"entryIds", ids}});
        if (c.code.empty()) {
            ASSERT_TRUE(run.ok()) << run.outcome.json;
        } else {
            // The table has a single refusal, that of the current entry, so its message is written
            // out here. A row with another code would need a message of its own.
            EXPECT_EQ(run.code(), c.code);
            EXPECT_EQ(run.message(),
                      "The track that is currently playing cannot be removed from the queue");
        }
        EXPECT_EQ(tracks(), c.tracks);
        EXPECT_EQ(flags(), c.flags);
        EXPECT_EQ(current(), c.current);
        EXPECT_EQ(run.before_reply.size(), c.emits ? 1u : 0u);
        // Unlike adding an empty list, which still emits, a removal that finds nothing to remove
        // stays silent.
        EXPECT_EQ(revision(), before + (c.emits ? 1 : 0));
    }

    reset();
    // One generated id repeated 250,001 times. The bound is on the length of the list as sent,
    // before repeats or unknown ids are sorted out, since this list names no entry of the queue.
    const auto too_many = call(
        "remove_from_queue",
        {{"entryIds", std::vector<std::string>(250'001, domain::EntryId::generate().to_string())}});
    EXPECT_EQ(too_many.code(), "IPC_INVALID_ARGUMENT");
    EXPECT_EQ(too_many.message(), "Invalid argument: too many queue entries");

    struct Refusal {
        const char* why;
        json element;
        std::string text;
    };
    // The first element sent is the id of a real entry that could be removed, so the rows show
    // that one bad element refuses the whole list and not just itself.
    const Refusal refusals[] = {
        {"a string that is no UUID", "abc",
         "invalid value: string \"abc\", expected a formatted UUID string"},
        {"an element that is no string", 5,
         "invalid type: integer `5`, expected a formatted UUID string"},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.why);
        const auto run = call("remove_from_queue", {{"entryIds", {entry_text(0), r.element}}});
        EXPECT_EQ(run.message(),
                  "invalid args `entryIds` for command `remove_from_queue`: " + r.text);
        EXPECT_EQ(tracks(), queue_tracks) << "refused while decoding: nothing removed";
    }
}

TEST_F(QueueEditing, Moves) {
    // `to` is the index the entry has after the move, as if it were taken out first and then
    // inserted. Moving index 2 to 5 in a queue of six therefore puts it last, and 6 is already out
    // of range.
    struct Case {
        const char* why;
        Tracks queue;
        int current;
        Flags flags;
        std::optional<std::size_t> moved;  // the entry's index; none: an unknown entry
        std::uint64_t to;
        std::string refused;  // code and message joined by ": "
        Tracks tracks;
        Flags flags_after;
        std::optional<std::size_t> current_after;
    };
    // a, X (current), A and B (its block), p, q.
    const Tracks q{1, 10, 11, 12, 2, 3};
    // Flags for the queue above: tracks 11 and 12, at indices 2 and 3, form the block behind the
    // current entry.
    const Flags f{false, false, true, true, false, false};
    // After a move the flagged entries are still one unbroken run directly behind the current
    // entry. An entry dropped into or before the block gains the flag, and one that lands behind a
    // plain entry loses it. When the current entry moves from 1 to 4, tracks 11 and 12 end up
    // ahead of it, so their flags go as well. Position 250,000 is refused as an argument before
    // the entry is looked up, while 6 is refused for this queue's length.
    const Case cases[] = {
        {"to the queue's length", q, 1, f, 4, 6,
         "QUEUE_INDEX_OUT_OF_RANGE: Invalid track position in the queue", q, f, 1},
        {"to 250,000, for an unknown entry: the bound comes first", q, 1, f, std::nullopt, 250'000,
         "IPC_INVALID_ARGUMENT: Invalid argument: queue position", q, f, 1},
        {"an unknown entry", q, 1, f, std::nullopt, 0,
         "QUEUE_ENTRY_NOT_FOUND: That entry is not in the queue", q, f, 1},
        {"into the block: it joins",
         q,
         1,
         f,
         4,
         3,
         "",
         {1, 10, 11, 2, 12, 3},
         {false, false, true, true, true, false},
         1},
        {"right behind the current entry, the block after it: it joins",
         q,
         1,
         f,
         4,
         2,
         "",
         {1, 10, 2, 11, 12, 3},
         {false, false, true, true, true, false},
         1},
        {"right behind the current entry with no block: it stays plain",
         {1, 10, 2, 3},
         1,
         {false, false, false, false},
         3,
         2,
         "",
         {1, 10, 3, 2},
         {false, false, false, false},
         1},
        {"a block entry behind a plain one: its flag goes",
         q,
         1,
         f,
         2,
         5,
         "",
         {1, 10, 12, 2, 3, 11},
         {false, false, true, false, false, false},
         1},
        {"a block entry to the end of a queue that is all block: still flagged",
         {10, 11, 12},
         0,
         {false, true, true},
         1,
         2,
         "",
         {10, 12, 11},
         {false, true, true},
         0},
        {"the current entry itself: it stays current",
         q,
         1,
         f,
         1,
         4,
         "",
         {1, 11, 12, 2, 10, 3},
         {false, false, false, false, false, false},
         4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        set_queue(c.queue, c.current, [&](queue::QueueModel& m) { editing_set_flags(m, c.flags); });
        // Looked up after the queue is set, so that the id belongs to an entry of this row's
        // queue.
        const std::string id =
            c.moved ? entry_text(*c.moved) : domain::EntryId::generate().to_string();
        const auto before = revision();
        const auto run = call("move_in_queue", {{"entryId", id}, {"toIndex", c.to}});
        if (c.refused.empty()) {
            ASSERT_TRUE(run.ok()) << run.outcome.json;
            EXPECT_EQ(run.before_reply.size(), 1u);
            EXPECT_EQ(revision(), before + 1);
        } else {
            EXPECT_EQ(run.code() + ": " + run.message(), c.refused);
            EXPECT_TRUE(run.before_reply.empty());
            EXPECT_EQ(revision(), before);
        }
        // Checked for refused rows too. Their expected values are the starting ones, which shows
        // that a refused move leaves order, flags and current entry alone.
        EXPECT_EQ(tracks(), c.tracks);
        EXPECT_EQ(flags(), c.flags_after);
        EXPECT_EQ(current(), c.current_after);
    }

    // Kept out of the table because the loop expects an event and a raised revision from every
    // accepted move, and this one is accepted with neither.
    set_queue(q, 1, [&](queue::QueueModel& m) { editing_set_flags(m, f); });
    const auto before = revision();
    const auto same = call("move_in_queue", {{"entryId", entry_text(4)}, {"toIndex", 4}});
    ASSERT_TRUE(same.ok());
    EXPECT_TRUE(same.value().is_null());
    EXPECT_TRUE(same.before_reply.empty()) << "to its own index: nothing changes";
    EXPECT_EQ(revision(), before);
}

TEST_F(QueueEditing, ShuffleUpcomingLeavesTheCurrentEntryItsHistoryAndItsBlock) {
    // Two played tracks, the current one at index 2 and its block of two come first, so the part
    // that may be reordered begins at index 5.
    Tracks queue_tracks{1, 2, 10, 11, 12};
    // Thirty upcoming entries make the check for a new order dependable: a fair shuffle gives back
    // the old order once in 30! runs, whereas with two entries it would do so half the time.
    for (std::int64_t t = 100; t < 130; ++t) {
        queue_tracks.push_back(t);
    }
    set_queue(queue_tracks, 2, [](queue::QueueModel& m) {
        m.entries[3].next_up = true;
        m.entries[4].next_up = true;
    });
    // Entry ids are compared rather than tracks, which also shows that the shuffle moves the
    // existing entries and does not replace them with new ones for the same tracks.
    const auto ids = entry_ids();
    const auto run = call("shuffle_upcoming");
    ASSERT_TRUE(run.ok()) << run.outcome.json;
    EXPECT_EQ(run.before_reply.size(), 1u);
    const auto after = entry_ids();
    EXPECT_TRUE(std::equal(ids.begin(), ids.begin() + 5, after.begin()))
        << "history, current entry and block keep their places";
    // The same thirty ids in some order: none lost and none doubled.
    EXPECT_TRUE(std::is_permutation(ids.begin() + 5, ids.end(), after.begin() + 5));
    EXPECT_NE(after, ids) << "the upcoming entries were reordered";
    EXPECT_EQ(current(), 2u);
    EXPECT_EQ(flags()[3], true);
    EXPECT_EQ(flags()[4], true);

    // Here the revision rises although there is nothing to reorder, in contrast to adding an empty
    // list, where the event carries the old revision.
    set_queue({}, -1);
    const auto before = revision();
    const auto empty = call("shuffle_upcoming");
    ASSERT_TRUE(empty.ok());
    ASSERT_EQ(empty.before_reply.size(), 1u) << "an empty queue still emits";
    EXPECT_EQ(empty.before_reply[0]["revision"], before + 1) << "with the revision raised";
}

TEST_F(QueueEditing, StateAndRestoreNotice) {
    set_queue({10, 20}, 1);
    const auto state = call("get_queue_state");
    ASSERT_TRUE(state.ok());
    EXPECT_EQ(state.value()["entries"].size(), 2u);
    // The page gets entry ids in the same text form that the remove and move commands accept.
    EXPECT_EQ(state.value()["entries"][1]["entryId"], entry_text(1));
    EXPECT_EQ(state.value()["currentIndex"], 1);
    EXPECT_EQ(state.value()["revision"], revision());
    EXPECT_TRUE(state.before_reply.empty()) << "a read emits nothing";

    // Written straight into the queue object that the fixture also gave to the application state,
    // so the command reads this value. Taking the notice resets it to 0, which makes the order of
    // the two calls below matter.
    queue_->restore_notice = 3;
    EXPECT_EQ(call("take_restore_notice").value(), 3);
    EXPECT_EQ(call("take_restore_notice").value(), 0) << "answered once";
}

}  // namespace
}  // namespace zuno::core::playback
