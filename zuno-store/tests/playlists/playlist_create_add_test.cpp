// Creating a manual playlist under the limit and adding tracks under the duplicate policy, on a
// real library.db; the forced failures are real SQL failures.
#include <gtest/gtest.h>

#include <map>

#include "playlists/playlist_library.hpp"
#include "zuno/testing/sql_failures.hpp"

namespace zuno::store {
namespace {

using EntryIds = std::vector<std::int64_t>;
using domain::OnDuplicateDto;

// Wraps add_playlist_items in a transaction of its own, so each call commits or fails as a whole.
// The transaction body returns no value, so the counts leave through `added`. It is set before the
// body's one successful return, which is why it can be dereferenced once `done` has been checked.
std::expected<AddedItems, StoreError> add_to(testing::PlaylistLibrary& lib, std::int64_t playlist,
                                             const EntryIds& ids, OnDuplicateDto policy,
                                             std::optional<std::uint64_t> at = std::nullopt,
                                             std::int64_t now = testing::kPlaylistNow) {
    std::optional<AddedItems> added;
    auto done = in_playlist_transaction(
        lib.store(), [&](PlaylistTransaction& transaction) -> std::expected<void, StoreError> {
            // The place comes before the policy here, the reverse of this helper's own parameter
            // order.
            auto made = add_playlist_items(transaction, playlist, ids, at, policy, now);
            if (!made)
                return std::unexpected(made.error());
            added = *made;
            return {};
        });
    if (!done)
        return std::unexpected(done.error());
    return *added;
}

// An outcome has two layers: the expected may hold an error, and its value may be a refusal
// instead of a created playlist. Both are checked with EXPECT, since ASSERT cannot be used in a
// function that returns a value. 0 then stands for no playlist, and the calling test runs on with
// it.
std::int64_t created_id(const std::expected<CreatePlaylistOutcome, StoreError>& outcome) {
    EXPECT_TRUE(outcome) << (outcome ? "" : outcome.error().debug());
    if (!outcome)
        return 0;
    const auto* made = std::get_if<PlaylistCreated>(&*outcome);
    EXPECT_NE(made, nullptr);
    return made != nullptr ? made->id : 0;
}

TEST(PlaylistCreate, AManualPlaylistAfterEveryPosition) {
    testing::PlaylistLibrary lib;
    const auto five = lib.track(1);
    // The library holds one track, so 99 names none. Of the three ids asked for, two become
    // entries.
    const EntryIds asked = {five, five, 99};
    const auto first = created_id(
        create_playlist(lib.store(), "Road", std::nullopt, asked, testing::kPlaylistNow));
    // The IFNULL calls are needed because joining NULL with || makes the whole string NULL, which
    // would hide every other column.
    EXPECT_EQ(
        lib.sql().one("SELECT name || '|' || IFNULL(description, 'NULL') || '|' || kind || "
                      "'|' || position || '|' || created_at || '|' || updated_at || '|' || "
                      "IFNULL(folder_id, 'NULL') || '|' || pinned FROM playlists WHERE id = " +
                      std::to_string(first)),
        "Road|NULL|manual|1|1700000000000|1700000000000|NULL|0")
        << "the first playlist ever sits at position 1, at the top level, unpinned";
    EXPECT_EQ(lib.entries(first), (EntryIds{five, five}))
        << "a missing track is left out, repeats kept";
    EXPECT_EQ(lib.positions(first), (std::vector<double>{1, 2}));
    // DISTINCT folds the two entries into one row, which shows that both carry the time passed in.
    EXPECT_EQ(lib.sql().rows("SELECT DISTINCT added_at FROM playlist_items"),
              (std::vector<std::string>{"1700000000000"}));

    // A soft-deleted playlist still counts for the largest position.
    lib.soft_delete(first);
    // The first playlist still holds position 1 from the bin, so this one gets 1 + 1 = 2. Starting
    // over among live playlists would give 1.
    const auto second =
        created_id(create_playlist(lib.store(), "Next", "About", {}, testing::kPlaylistNow + 1));
    EXPECT_EQ(lib.sql().one("SELECT position || '|' || description FROM playlists WHERE id = " +
                            std::to_string(second)),
              "2|About");
    EXPECT_TRUE(lib.entries(second).empty());
    // So does a row in a folder.
    lib.sql().exec("INSERT INTO playlist_folders (id, name, position) VALUES (1, 'F', 0)");
    // The new top-level playlist must land at 40 + 1 = 41. A maximum taken over the top level
    // alone would see just the deleted row at 1 and give 2.
    lib.sql().exec("UPDATE playlists SET folder_id = 1, position = 40 WHERE id = " +
                   std::to_string(second));
    const auto third =
        created_id(create_playlist(lib.store(), "Third", std::nullopt, {}, testing::kPlaylistNow));
    EXPECT_EQ(lib.sql().one("SELECT position FROM playlists WHERE id = " + std::to_string(third)),
              "41");
}

TEST(PlaylistCreate, TheLimitCountsEveryRow) {
    testing::PlaylistLibrary lib;
    // 997 manual rows, one soft-deleted row and one smart row: 999 in all.
    lib.sql().exec(
        "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 997) "
        "INSERT INTO playlists (name, position, created_at, updated_at) SELECT 'p', k, 1, 1 FROM "
        "n");
    lib.soft_delete(lib.playlist("deleted"));
    lib.playlist("smart", 0, "smart");
    // With 999 rows there is room for exactly one more, so this creation must pass and the next
    // must not.
    const auto thousandth =
        created_id(create_playlist(lib.store(), "1000th", std::nullopt, {}, testing::kPlaylistNow));
    EXPECT_GT(thousandth, 0);
    // Called to empty the statement log, which would otherwise still hold the INSERT of the
    // thousandth playlist and spoil the check at the end.
    lib.statements();
    const auto track = lib.track(1);
    const EntryIds ids = {track};
    auto refused = create_playlist(lib.store(), "1001st", std::nullopt, ids, testing::kPlaylistNow);
    // Reaching the limit is a normal outcome and not a StoreError: the expected holds a value, and
    // the variant inside it says that the playlist was refused.
    ASSERT_TRUE(refused);
    EXPECT_TRUE(std::holds_alternative<PlaylistLimitReached>(*refused));
    EXPECT_EQ(lib.sql().one("SELECT COUNT(*) FROM playlists"), "1000");
    EXPECT_FALSE(lib.wrote(lib.statements(), "INSERT")) << "refused before any write";
}

// Covers both points at which a creation can fail while writing: at the entries, when the playlist
// row is already in and has to be rolled back, and at the row itself. Both report the same code.
TEST(PlaylistCreate, AFailureAfterTheRowLeavesNothing) {
    testing::PlaylistLibrary lib;
    // The track has to exist. Missing tracks are left out, so an unknown id would leave no entry
    // to insert and the forced failure might never be met.
    const auto track = lib.track(1);
    ::zuno::testing::fail_writes(lib.sql(), "playlist_items", "INSERT");
    const EntryIds ids = {track};
    auto failed = create_playlist(lib.store(), "Doomed", std::nullopt, ids, testing::kPlaylistNow);
    ASSERT_FALSE(failed);
    EXPECT_EQ(store_error_code(failed.error()), "DB_PLAYLISTS_WRITE_FAILED");
    EXPECT_EQ(lib.sql().one("SELECT COUNT(*) FROM playlists"), "0");
    EXPECT_EQ(lib.sql().one("SELECT COUNT(*) FROM playlist_items"), "0");

    ::zuno::testing::fail_writes(lib.sql(), "playlists", "INSERT");
    // Inserts into playlist_items are still set to fail. Asking for no tracks rules them out as
    // the cause, so the error has to come from the playlist row.
    failed = create_playlist(lib.store(), "Doomed", std::nullopt, {}, testing::kPlaylistNow);
    ASSERT_FALSE(failed);
    EXPECT_EQ(store_error_code(failed.error()), "DB_PLAYLISTS_WRITE_FAILED");
}

// A creation writes with the engine's foreign key checks off, so after every way it can end
// the writer must check them again: an entry of a track that does not exist is refused.
TEST(PlaylistCreate, TheWriterChecksReferencesAgainAfterEveryCreation) {
    testing::PlaylistLibrary lib;
    const auto track = lib.track(1);
    // The second id is unknown and is passed while the checks are off, so creation itself has to
    // leave it out. The first id gives the entries' insert something to write.
    const EntryIds ids = {track, track + 1000};
    // Probes the store's own writer because SQLite keeps the foreign key setting per connection,
    // so asking through another one would prove nothing. The lease lives for this call and is gone
    // before the next creation. A failed ASSERT leaves the lambda, not the test.
    const auto unknown_entry_refused = [&](const char* why) {
        auto lease = lib.store().writer->acquire();
        ASSERT_TRUE(lease);
        // The playlist is one that exists, so the unknown track is the one reference that can be
        // refused.
        auto inserted = (*lease)->run(
            "INSERT INTO playlist_items (playlist_id, track_id, position, added_at) VALUES "
            "((SELECT MIN(id) FROM playlists), ?1, 1, 1)",
            track + 5000);
        ASSERT_FALSE(inserted) << why << ": an entry of an unknown track was stored";
        // The text is checked as well, so that an insert failing for some other reason does not
        // pass for a working reference check.
        EXPECT_NE(inserted.error().text().find("FOREIGN KEY"), std::string::npos) << why;
    };
    const struct {
        const char* why;
        const char* failing_table;  // a table whose inserts fail, or none
        bool created;
    } cases[] = {
        {"created with its entries", nullptr, true},
        {"the entries' insert failed", "playlist_items", false},
        {"the row's insert failed", "playlists", false},
    };
    lib.playlist("kept");  // the entry below needs a playlist whatever the case
    for (const auto& c : cases) {
        if (c.failing_table != nullptr)
            ::zuno::testing::fail_writes(lib.sql(), c.failing_table, "INSERT");
        auto made = create_playlist(lib.store(), "Made", std::nullopt, ids, testing::kPlaylistNow);
        EXPECT_EQ(made.has_value(), c.created) << c.why;
        // The forced failure must be lifted before the probe, which itself inserts into
        // playlist_items. Left in place, it would refuse the entry for the wrong reason, and it
        // would also carry over into the next case.
        if (c.failing_table != nullptr)
            ::zuno::testing::stop_failing_writes(lib.sql(), c.failing_table, "INSERT");
        unknown_entry_refused(c.why);
    }
    // Refused at the limit, before any write.
    lib.sql().exec(
        "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 1000) "
        "INSERT INTO playlists (name, position, created_at, updated_at) SELECT 'p', k, 1, 1 FROM "
        "n");
    // The table now holds \"kept\", the one \"Made\" that succeeded and 1,000 more, 1,002 rows in
    // all, so the refusal does not depend on hitting the limit exactly.
    auto refused = create_playlist(lib.store(), "Over", std::nullopt, ids, testing::kPlaylistNow);
    ASSERT_TRUE(refused);
    EXPECT_TRUE(std::holds_alternative<PlaylistLimitReached>(*refused));
    unknown_entry_refused("refused at the limit");
}

// The playlist holds 8 and the request is 7, 8, 7. Under Skip the first 7 goes in, 8 is already
// held and the second 7 repeats the first, which gives 1 added and 2 skipped. Under Add all three
// are appended after the held 8.
TEST(PlaylistAdd, DuplicatePolicyAndRoom) {
    const struct {
        const char* why;
        OnDuplicateDto policy;
        std::int64_t added, skipped;
        std::vector<const char*> entries;  // by name, in playlist order
    } cases[] = {
        {"skip drops the held track and the repeat", OnDuplicateDto::Skip, 1, 2, {"8", "7"}},
        {"add keeps every occurrence", OnDuplicateDto::Add, 3, 0, {"8", "7", "8", "7"}},
    };
    for (const auto& c : cases) {
        // A new library for each case keeps the entries added under one policy from counting as
        // held under the next.
        testing::PlaylistLibrary lib;
        const auto seven = lib.track(1);
        const auto eight = lib.track(1);
        const auto playlist = lib.playlist("p");
        lib.item(playlist, eight, 1);
        auto added = add_to(lib, playlist, {seven, eight, seven}, c.policy);
        ASSERT_TRUE(added) << c.why;
        EXPECT_EQ(*added, (AddedItems{c.added, c.skipped})) << c.why;
        EntryIds expected;
        for (const auto* name : c.entries)
            expected.push_back(std::string(name) == "7" ? seven : eight);
        EXPECT_EQ(lib.entries(playlist), expected) << c.why;
        EXPECT_EQ(lib.sql().one("SELECT updated_at FROM playlists WHERE id = " +
                                std::to_string(playlist)),
                  std::to_string(testing::kPlaylistNow))
            << c.why;
    }
}

TEST(PlaylistAdd, TheEntryLimit) {
    testing::PlaylistLibrary lib;
    const auto track = lib.track(1);
    // Ten different tracks, none of them the one used as filler, so the tail of the playlist shows
    // which candidates got in and in what order.
    EntryIds ten;
    for (int i = 0; i < 10; ++i)
        ten.push_back(lib.track(1));
    const auto nearly = lib.playlist("nearly");
    lib.fill(nearly, track, 99'995);
    auto added = add_to(lib, nearly, ten, OnDuplicateDto::Add);
    ASSERT_TRUE(added);
    // 99,995 entries leave room for 5 below the limit of 100,000. Candidates without room are
    // counted as skipped, even under the Add policy.
    EXPECT_EQ(*added, (AddedItems{5, 5}));
    const auto entries = lib.entries(nearly);
    EXPECT_EQ(EntryIds(entries.end() - 5, entries.end()), EntryIds(ten.begin(), ten.begin() + 5))
        << "the first five candidates, in request order";

    // A full playlist takes nothing and keeps its stamp.
    const auto stamp =
        lib.sql().one("SELECT updated_at FROM playlists WHERE id = " + std::to_string(nearly));
    // Drops the INSERT and UPDATE of the call that filled the playlist, so the check below sees
    // the second call alone.
    lib.statements();
    // The later time makes a wrongly renewed updated_at differ from the saved stamp.
    added = add_to(lib, nearly, ten, OnDuplicateDto::Add, std::nullopt, testing::kPlaylistNow + 9);
    ASSERT_TRUE(added);
    EXPECT_EQ(*added, (AddedItems{0, 10}));
    EXPECT_EQ(
        lib.sql().one("SELECT updated_at FROM playlists WHERE id = " + std::to_string(nearly)),
        stamp);
    // Reading the log empties it, so it is read once and both checks share the copy.
    const auto seen = lib.statements();
    EXPECT_FALSE(lib.wrote(seen, "INSERT") || lib.wrote(seen, "UPDATE"));

    // An empty request runs no statement.
    auto done = in_playlist_transaction(
        lib.store(), [&](PlaylistTransaction& transaction) -> std::expected<void, StoreError> {
            // Emptied inside the transaction, so that the statement opening it is not counted
            // against the empty request.
            lib.statements();
            auto none = add_playlist_items(transaction, nearly, {}, std::nullopt,
                                           OnDuplicateDto::Skip, testing::kPlaylistNow + 9);
            EXPECT_TRUE(none);
            EXPECT_EQ(*none, (AddedItems{0, 0}));
            EXPECT_TRUE(lib.statements().empty());
            return {};
        });
    EXPECT_TRUE(done);
    EXPECT_EQ(
        lib.sql().one("SELECT updated_at FROM playlists WHERE id = " + std::to_string(nearly)),
        stamp);
}

// `at` is an index into the playlist's order and not a stored position: the old entries sit at
// positions 1, 2 and 3, and index 1 means between the first two. An index past the end is no error
// and appends.
TEST(PlaylistAdd, ThePlaceOfTheNewEntries) {
    const struct {
        const char* why;
        std::uint64_t at;
        std::vector<int> order;  // old entries 0, 1, 2 and new ones 10, 11, in playlist order
    } cases[] = {
        {"at 0: before every entry, in request order", 0, {10, 11, 0, 1, 2}},
        {"at 1: after the first", 1, {0, 10, 11, 1, 2}},
        {"at 1,000 of 3: appended", 1'000, {0, 1, 2, 10, 11}},
    };
    for (const auto& c : cases) {
        testing::PlaylistLibrary lib;
        const auto playlist = lib.playlist("p");
        // Maps the short names used in the table above to the real track ids, which are known only
        // once the tracks are created.
        std::map<int, std::int64_t> tracks;
        for (int i = 0; i < 3; ++i) {
            tracks[i] = lib.track(1);
            lib.item(playlist, tracks[i], i + 1);
        }
        tracks[10] = lib.track(1);
        tracks[11] = lib.track(1);
        auto added = add_to(lib, playlist, {tracks[10], tracks[11]}, OnDuplicateDto::Add, c.at);
        ASSERT_TRUE(added) << c.why;
        EntryIds expected;
        for (const int name : c.order)
            expected.push_back(tracks[name]);
        EXPECT_EQ(lib.entries(playlist), expected) << c.why;
    }
}

// The failure is set on the update of the playlist's row, not on the entries, so the new entry is
// already written when the call fails. add_to's transaction body passes the error on, and that
// undoes the entry.
TEST(PlaylistAdd, AFailingStatementIsAWriteFailure) {
    testing::PlaylistLibrary lib;
    const auto track = lib.track(1);
    const auto playlist = lib.playlist("p");
    ::zuno::testing::fail_writes(lib.sql(), "playlists", "UPDATE");
    auto failed = add_to(lib, playlist, {track}, OnDuplicateDto::Add);
    ASSERT_FALSE(failed);
    EXPECT_EQ(store_error_code(failed.error()), "DB_PLAYLISTS_WRITE_FAILED");
    EXPECT_TRUE(lib.entries(playlist).empty()) << "the caller's transaction rolls the insert back";
}

}  // namespace
}  // namespace zuno::store
