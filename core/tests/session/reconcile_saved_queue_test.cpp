// A saved queue held against the library: which entries stay, which becomes current, where
// playback resumes, what is left of the unshuffled order and how many entries are counted lost.
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "zuno/core/session/reconcile_saved_queue.hpp"

namespace zuno::core::session {
namespace {

using domain::EntryId;

// The number fills the first byte and the rest stay zero, so two ids are equal exactly when their
// numbers are. A row can therefore name an entry that does not exist: 9 in a queue of two entries
// matches nothing.
EntryId reconcile_id(std::uint8_t n) {
    std::array<std::uint8_t, 16> bytes{};
    bytes[0] = n;
    return EntryId(bytes);
}

// Entries named by their track ids; entry n (from 1) has id reconcile_id(n).
SavedQueue reconcile_saved(const std::vector<std::int64_t>& tracks) {
    // The modes and the unshuffled order keep their defaults; a test that needs others sets them
    // on the result before handing it over.
    SavedQueue saved;
    const auto source = std::make_shared<const domain::PlaySource>();
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        // Ids count from 1 while the index counts from 0. The even-numbered entries (2, 4) carry
        // the next-up flag, so a test can tell whether the flag travelled with its entry. All
        // entries point at one source object, which makes its use count a measure of how many
        // entries are still alive.
        saved.entries.push_back(queue::QueueEntry{reconcile_id(static_cast<std::uint8_t>(i + 1)),
                                                  tracks[i], source, i % 2 == 1});
    }
    return saved;
}

std::vector<std::int64_t> reconcile_tracks(const ReconciledQueue& out) {
    std::vector<std::int64_t> tracks;
    for (const auto& entry : out.entries) {
        tracks.push_back(entry.track_id);
    }
    return tracks;
}

// Input and expectation side by side. `current` counts entries from 1 in the saved queue, while
// `current_index` counts from 0 in the kept one: with B gone from A, B, C, `current` 3 becomes
// `current_index` 1.
struct ReconcileRow {
    const char* reason;
    std::vector<std::int64_t> saved;      // track ids in saved order
    std::optional<std::uint8_t> current;  // saved current entry, by number
    std::int64_t position_ms;
    std::vector<std::pair<std::int64_t, std::int64_t>> library;  // (track, duration) rows
    std::vector<std::int64_t> kept;
    std::optional<std::size_t> current_index;
    std::int64_t resume_ms;
    std::uint32_t dropped;
};

TEST(ReconcileSavedQueueTest, KeptEntriesCurrentEntryPositionAndDropped) {
    // A position is kept only while it lies before the last 1,000 ms of a known duration: for
    // 200,000 ms the limit is 199,000, so 198,999 survives and 199,000 becomes 0. In the row with
    // two library rows for one track, 150,000 survives only because 200,000 replaced 1,000.
    const std::vector<ReconcileRow> rows = {
        {"A, B, C with B current and gone: C takes over at 0",
         {1, 2, 3},
         2,
         5'000,
         {{1, 100'000}, {3, 100'000}},
         {1, 3},
         1,
         0,
         1},
        {"A, B with B current and gone: the last kept entry takes over",
         {1, 2},
         2,
         5'000,
         {{1, 100'000}},
         {1},
         0,
         0,
         1},
        {"a kept current entry keeps its position",
         {1, 2, 3},
         3,
         5'000,
         {{1, 100'000}, {3, 100'000}},
         {1, 3},
         1,
         5'000,
         1},
        {"199,000 in a 200,000 ms track lies in the last second",
         {1},
         1,
         199'000,
         {{1, 200'000}},
         {1},
         0,
         0,
         0},
        {"198,999 in a 200,000 ms track is kept",
         {1},
         1,
         198'999,
         {{1, 200'000}},
         {1},
         0,
         198'999,
         0},
        {"past the end starts over", {1}, 1, 500'000, {{1, 200'000}}, {1}, 0, 0, 0},
        {"a duration of 0 keeps any position", {1}, 1, 9'999'999, {{1, 0}}, {1}, 0, 9'999'999, 0},
        {"a negative duration is unknown too", {1}, 1, 9'999'999, {{1, -1}}, {1}, 0, 9'999'999, 0},
        {"the largest position does not overflow the comparison",
         {1},
         1,
         std::numeric_limits<std::int64_t>::max(),
         {{1, 200'000}},
         {1},
         0,
         0,
         0},
        {"a later row of the same track wins",
         {1},
         1,
         150'000,
         {{1, 1'000}, {1, 200'000}},
         {1},
         0,
         150'000,
         0},
        {"a saved current id not among the entries",
         {1, 2},
         9,
         5'000,
         {{1, 10}, {2, 10}},
         {1, 2},
         std::nullopt,
         0,
         0},
        {"no saved current entry",
         {1, 2},
         std::nullopt,
         5'000,
         {{1, 10}, {2, 10}},
         {1, 2},
         std::nullopt,
         0,
         0},
        {"track -5 is dropped without being counted",
         {-5, 1, 2},
         std::nullopt,
         0,
         {{1, 10}, {2, 10}},
         {1, 2},
         std::nullopt,
         0,
         0},
        {"track 0 is counted", {0, 1}, std::nullopt, 0, {{1, 10}}, {1}, std::nullopt, 0, 1},
        {"every track gone", {1, 2, 3}, 2, 5'000, {}, {}, std::nullopt, 0, 3},
        {"a dropped first entry hands over to the first kept one",
         {1, 2, 3},
         1,
         5'000,
         {{2, 10}, {3, 10}},
         {2, 3},
         0,
         0,
         1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.reason);
        // The durations double as the list of tracks that still exist: a track without a row is
        // dropped, while one with a duration of 0 or -1 is kept and merely has no known end.
        const auto durations = collect_track_durations(row.library);
        std::optional<EntryId> current;
        // Without a number the id stays absent, which is a different input from an id that matches
        // no entry; both must end with no current index and position 0.
        if (row.current) {
            current = reconcile_id(*row.current);
        }
        const auto out =
            reconcile_saved_queue(reconcile_saved(row.saved), current, row.position_ms, durations);
        EXPECT_EQ(reconcile_tracks(out), row.kept);
        EXPECT_EQ(out.current_index, row.current_index);
        EXPECT_EQ(out.position_ms, row.resume_ms);
        // This is not always the difference in length: with -5, 1, 2 saved and 1, 2 kept, one
        // entry has gone but the count stays 0, because negative track ids are left out of it.
        EXPECT_EQ(out.dropped, row.dropped);
    }
}

TEST(ReconcileSavedQueueTest, EntriesAreMovedWithTheirFlagsAndModes) {
    // Only tracks 2 and 4 are in the library below, so entries 2 and 4 stay and the entry whose
    // source pointer is remembered here is itself dropped.
    auto saved = reconcile_saved({1, 2, 3, 4});
    saved.is_shuffle = true;
    saved.shuffle_mode = domain::ShuffleMode::Favorites;
    saved.repeat_mode = domain::RepeatMode::One;
    // A raw pointer, taken before the move, so it identifies the shared object without adding an
    // owner to the count checked below.
    const auto* shared = saved.entries[0].source.get();
    const auto out = reconcile_saved_queue(
        std::move(saved), std::nullopt, 0,
        collect_track_durations(
            std::vector<std::pair<std::int64_t, std::int64_t>>{{2, 1}, {4, 1}}));
    // The indexing below needs both entries, so a wrong size has to end the test here.
    ASSERT_EQ(out.entries.size(), 2u);
    EXPECT_EQ(out.entries[0].entry_id, reconcile_id(2));
    EXPECT_TRUE(out.entries[0].next_up);
    EXPECT_EQ(out.entries[1].source.get(), shared) << "sources are shared, never copied";
    // One owner for each kept entry. The helper's own pointer went away when it returned, so a
    // third owner would mean that a dropped entry or a copy is still holding on.
    EXPECT_EQ(out.entries[1].source.use_count(), 2) << "the dropped entries let go of theirs";
    EXPECT_TRUE(out.is_shuffle);
    EXPECT_EQ(out.shuffle_mode, domain::ShuffleMode::Favorites);
    EXPECT_EQ(out.repeat_mode, domain::RepeatMode::One);
}

TEST(ReconcileSavedQueueTest, OriginalOrderKeepsOnlyKeptIds) {
    struct OrderRow {
        const char* reason;
        std::optional<std::vector<std::uint8_t>> original;
        std::optional<std::vector<std::uint8_t>> expected;
    };
    // Tracks 1 and 3 exist in each row, so ids 1 and 3 are the survivors. For 3, 2, 9, 1 that
    // removes 2 (dropped) and 9 (no such entry) and leaves 3, 1 in their saved order.
    const std::vector<OrderRow> rows = {
        {"absent stays absent", std::nullopt, std::nullopt},
        {"dropped ids and ids of no entry go, the saved order stays",
         std::vector<std::uint8_t>{3, 2, 9, 1}, std::vector<std::uint8_t>{3, 1}},
        {"duplicates are tested one by one", std::vector<std::uint8_t>{1, 1, 2},
         std::vector<std::uint8_t>{1, 1}},
        {"all gone: present and empty", std::vector<std::uint8_t>{2, 4},
         std::vector<std::uint8_t>{}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.reason);
        auto saved = reconcile_saved({1, 2, 3, 4});
        // The list is created before it is filled, so an empty list would still count as present;
        // absent and empty are separate states all the way through.
        if (row.original) {
            saved.original_order.emplace();
            for (auto n : *row.original) {
                saved.original_order->push_back(reconcile_id(n));
            }
        }
        const auto out = reconcile_saved_queue(
            std::move(saved), std::nullopt, 0,
            collect_track_durations(
                std::vector<std::pair<std::int64_t, std::int64_t>>{{1, 1}, {3, 1}}));
        // Presence is compared first because the dereference below needs a value; a mismatch ends
        // the whole test, not just this row.
        ASSERT_EQ(out.original_order.has_value(), row.expected.has_value());
        if (row.expected) {
            std::vector<EntryId> expected;
            for (auto n : *row.expected) {
                expected.push_back(reconcile_id(n));
            }
            EXPECT_EQ(*out.original_order, expected);
        }
    }
}

}  // namespace
}  // namespace zuno::core::session
