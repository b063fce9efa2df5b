// The library ledger on a real library.db: what one synchronisation does to each key (the
// transition table), which track speaks for a key, the texts it stores, the rows it counts, the
// staleness check, and the row reader's filters and order.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "library_fixture.hpp"
#include "zuno/store/ledger.hpp"
#include "zuno/store/sync_store.hpp"

namespace zuno::store {
namespace {

using domain::LedgerExportFilter;
using testing::exec;
using testing::one;
using testing::rows;

// Runs the ledger synchronisation on a real database and compares the resulting library_ledger
// rows as text. Tests write tracks and ledger rows by hand, synchronise at a chosen time such as
// 5000, then read back status, timestamps and tags over the fixture's direct connection. Because
// the time is an argument, the tests can tell a timestamp the sync moved from one it kept. The
// later tests cover the staleness check, the filtered reader and the error codes given through the
// sync store interface.
class LedgerSync : public testing::LibraryDatabase {
  protected:
    // Returns how many rows the sync reports as changed. A failed sync is recorded as a test
    // failure and gives 0, so the caller goes on and its own expectations still run.
    std::uint64_t sync_at(std::int64_t now) {
        auto changed = sync_library_ledger_at(store_, now);
        EXPECT_TRUE(changed) << changed.error().debug();
        return changed.value_or(0);
    }
    // Puts a row in place without a sync. The default times 1000 and 2000 lie below the 5000 used
    // by the transition test, so a moved timestamp stands out. The texts are pasted between single
    // quotes, so they must not contain one.
    void ledger_row(const std::string& key, const std::string& path, const std::string& status,
                    std::int64_t first = 1000, std::int64_t last = 2000) {
        exec(db(), fmt::format("INSERT INTO library_ledger (file_key, last_path, title, "
                               "duration_ms, first_seen_at, last_seen_at, status) VALUES ('{}', "
                               "'{}', 'Title 1', 0, {}, {}, '{}')",
                               key, path, first, last, status));
    }
    // Gives the row as one string with its columns joined by bars, such as
    // "present|1000|5000|/m/a.flac", which lets a table of cases state its whole outcome in one
    // field.
    std::string ledger_of(const std::string& key) {
        return one(db(),
                   "SELECT status, first_seen_at, last_seen_at, last_path FROM "
                   "library_ledger WHERE file_key = '" +
                       key + "'");
    }
};

// One synchronisation at 5000 over each starting state; "/m/old.flac" marks a row whose path
// and tags the sync has to refresh.
TEST_F(LedgerSync, EachTransitionOfOneSynchronisation) {
    // The last field is the number the sync returns. It does not count a row whose last_seen_at
    // alone moved: the unchanged row on a reachable root goes from 2000 to 5000 and still counts
    // 0.
    struct Case {
        const char* name;
        const char* before;       // ledger status, or "" for no row
        const char* before_path;  // the row's last path
        const char* track;        // "present", "missing", "offline" or "" for no track
        const char* after;        // status, first_seen_at, last_seen_at, last path
        std::uint64_t counted;
    };
    // An existing row keeps first_seen_at 1000 throughout, and its last_seen_at moves to 5000 when
    // its track is present on a reachable root. Missing, offline and lost tracks leave it at 2000.
    // A track on an offline root still counts as present, so it can turn a missing row back to
    // present without a new sighting. A new key gets 5000 for both times, even when its track is
    // missing.
    const Case cases[] = {
        {"new key, present", "", "", "present", "present|5000|5000|/m/a.flac", 1},
        {"new key, all missing", "", "", "missing", "missing|5000|5000|/m/a.flac", 1},
        {"present goes missing", "present", "/m/old.flac", "missing", "missing|1000|2000|/m/a.flac",
         1},
        {"missing comes back", "missing", "/m/old.flac", "present", "present|1000|5000|/m/a.flac",
         1},
        {"missing comes back on an offline root", "missing", "/m/old.flac", "offline",
         "present|1000|2000|/m/a.flac", 1},
        {"present loses its track", "present", "/m/old.flac", "", "forgotten|1000|2000|/m/old.flac",
         1},
        {"missing loses its track", "missing", "/m/old.flac", "", "forgotten|1000|2000|/m/old.flac",
         1},
        {"forgotten comes back", "forgotten", "/m/old.flac", "present",
         "present|1000|5000|/m/a.flac", 1},
        {"forgotten stays forgotten", "forgotten", "/m/old.flac", "",
         "forgotten|1000|2000|/m/old.flac", 0},
        {"unchanged on a reachable root", "present", "/m/a.flac", "present",
         "present|1000|5000|/m/a.flac", 0},
        {"unchanged on an offline root", "present", "/m/a.flac", "offline",
         "present|1000|2000|/m/a.flac", 0},
    };
    for (const auto& c : cases) {
        // Both tables are emptied so that a case cannot inherit rows from the one before it, and
        // so that track id 1 and key "k" can be used again.
        exec(db(), "DELETE FROM library_ledger; DELETE FROM tracks");
        // Tests the first character: an empty string begins with the terminating zero, which means
        // no ledger row for this case.
        if (*c.before)
            ledger_row("k", c.before_path, c.before);
        const std::string track = c.track;
        if (track == "present")
            add_track(1, "/m/a.flac", "file_key", "'k'");
        else if (track == "missing")
            add_track(1, "/m/a.flac", "file_key, missing_since", "'k', 1500");
        else if (track == "offline")
            add_track(1, "/m/a.flac", "file_key, root_offline", "'k', 1");
        EXPECT_EQ(sync_at(5000), c.counted) << c.name;
        EXPECT_EQ(ledger_of("k"), c.after) << c.name;
    }
}

// For "shared" the missing track has the lower id, so choosing track 2 shows that presence is
// weighed before the id. For "twins" both are present and track 4 is inserted before track 3, so
// choosing 3 follows the id and not the order of insertion.
TEST_F(LedgerSync, OneRowPerKeyFromThePreferredTrack) {
    add_track(1, "/m/gone.flac", "file_key, missing_since", "'shared', 5");
    add_track(2, "/m/here.flac", "file_key", "'shared'");
    add_track(4, "/m/four.flac", "file_key", "'twins'");
    add_track(3, "/m/three.flac", "file_key", "'twins'");
    add_track(5, "/m/null.flac");
    add_track(6, "/m/empty.flac", "file_key", "''");
    // Six tracks give two rows: two pairs share a key, and the tracks with a NULL and an empty key
    // are passed over.
    EXPECT_EQ(sync_at(5000), 2u);
    EXPECT_EQ(
        rows(db(), "SELECT file_key, status, last_path FROM library_ledger ORDER BY 1"),
        (std::vector<std::string>{"shared|present|/m/here.flac", "twins|present|/m/three.flac"}))
        << "a present track beats a missing one, then the lower id; no key gives no row";
}

TEST_F(LedgerSync, StoredTextsOfArtistsAndAlbum) {
    exec(db(),
         "INSERT INTO artists (id, name) VALUES (1, 'Ann'), (2, 'Bob'), (3, 'Cy'), "
         "(4, 'Dee');"
         "INSERT INTO albums (id, title, album_artist_id) VALUES (1, '', 4), (2, 'Blue', "
         "3)");
    add_track(1, "/m/1.flac", "file_key, album_id, year", "'ordered', 2, 1999");
    add_track(2, "/m/2.flac", "file_key", "'tied'");
    add_track(3, "/m/3.flac", "file_key, album_id", "'featured-only', 1");
    // Each track tests one rule. Track 1 has Bob at position 0 and Ann at 1, giving "Bob; Ann"
    // without the featured Cy. Track 2 has Cy and Ann both at position 0, so the lower artist id
    // puts Ann first although Cy was inserted first. Track 3 has a featured credit alone, so its
    // artists stay NULL.
    exec(db(),
         "INSERT INTO track_artists (track_id, artist_id, role, position) VALUES "
         "(1, 1, 'main', 1), (1, 2, 'main', 0), (1, 3, 'feat', 2),"
         "(2, 3, 'main', 0), (2, 1, 'main', 0),"
         "(3, 2, 'feat', 0)");
    EXPECT_EQ(sync_at(5000), 3u);
    // Queries the table anew at each call, so the same expected rows can be checked after the
    // first sync and again after the second.
    const auto stored = [&] {
        return rows(db(),
                    "SELECT file_key, artists, album, album_artist, year FROM "
                    "library_ledger ORDER BY 1");
    };
    const std::vector<std::string> expected = {
        "featured-only|NULL|NULL|Dee|NULL",
        "ordered|Bob; Ann|Blue|Cy|1999",
        "tied|Ann; Cy|NULL|NULL|NULL",
    };
    EXPECT_EQ(stored(), expected) << "main credits only, by position then artist id; an empty "
                                     "album title is NULL, its album artist stays";
    // Text joined in a varying order would differ from the stored text and count as a change on
    // every sync, so a repeat has to return 0.
    EXPECT_EQ(sync_at(6000), 0u) << "credits tied at one position give the same text again";
    EXPECT_EQ(stored(), expected);
}

// Three tracks cover the states a repeat sync can meet. After syncs at 5000 and 6000 the reachable
// track reads 5000 and 6000, while the offline and the missing one keep 5000 twice. The second
// sync still returns 0, since a later sighting is not a counted change.
TEST_F(LedgerSync, ResyncOverAnUnchangedCatalogueOnlyMovesLastSeen) {
    add_track(1, "/m/a.flac", "file_key", "'a'");
    add_track(2, "/m/b.flac", "file_key, root_offline", "'b', 1");
    add_track(3, "/m/c.flac", "file_key, missing_since", "'c', 10");
    EXPECT_EQ(sync_at(5000), 3u);
    EXPECT_EQ(sync_at(6000), 0u);
    EXPECT_EQ(rows(db(),
                   "SELECT file_key, status, first_seen_at, last_seen_at FROM "
                   "library_ledger ORDER BY 1"),
              (std::vector<std::string>{"a|present|5000|6000", "b|present|5000|5000",
                                        "c|missing|5000|5000"}))
        << "an offline root's track stays present with its old last_seen_at";
}

TEST_F(LedgerSync, ForgottenAndBackKeepsItsFirstSighting) {
    exec(db(), "INSERT INTO artists (id, name) VALUES (1, 'Ann')");
    add_track(1, "/m/a.flac", "file_key, year", "'k', 2001");
    exec(db(), "INSERT INTO track_artists (track_id, artist_id, role) VALUES (1, 1, 'main')");
    EXPECT_EQ(sync_at(5000), 1u);
    // With the track gone the sync has no tags to read for the key, so the artist, the year and
    // the sighting of 5000 must come from the ledger row itself.
    exec(db(), "DELETE FROM tracks");
    EXPECT_GE(sync_at(6000), 1u);
    EXPECT_EQ(one(db(), "SELECT status, artists, year, last_seen_at FROM library_ledger"),
              "forgotten|Ann|2001|5000")
        << "a forgotten row keeps its last tags";
    // The file returns under another track id and path. The key alone ties it to the old row,
    // which keeps its first sighting of 5000 and takes the new path.
    add_track(7, "/m/back.flac", "file_key", "'k'");
    EXPECT_EQ(sync_at(7000), 1u);
    EXPECT_EQ(ledger_of("k"), "present|5000|7000|/m/back.flac");
}

// The sync at 5000 makes 5000 the newest sighting in the ledger. After that each step moves one
// track column just past it, with the others kept below, so a true answer can be put down to that
// column.
TEST_F(LedgerSync, StalenessAgainstTheNewestSighting) {
    auto needs = [&] {
        auto answer = ledger_needs_sync(store_);
        EXPECT_TRUE(answer) << answer.error().debug();
        return answer.value_or(false);
    };
    EXPECT_FALSE(needs()) << "nothing at all";
    add_track(1, "/m/unkeyed.flac");
    add_track(2, "/m/empty-key.flac", "file_key", "''");
    EXPECT_FALSE(needs()) << "an empty ledger with no keyed track";
    add_track(3, "/m/keyed.flac", "file_key", "'k'");
    EXPECT_TRUE(needs()) << "an empty ledger with a keyed track";
    sync_at(5000);
    EXPECT_FALSE(needs()) << "nothing changed since the sync";
    exec(db(), "UPDATE tracks SET missing_since = 5001 WHERE id = 3");
    EXPECT_TRUE(needs()) << "a track that went missing after it";
    // Clears missing_since in the same statement, so that updated_at is the one value above 5000.
    exec(db(), "UPDATE tracks SET missing_since = NULL, updated_at = 5001 WHERE id = 3");
    EXPECT_TRUE(needs()) << "a track changed after it";
    // Puts updated_at back below the sighting, otherwise track 3 would still make the ledger stale
    // and hide whether added_at is looked at.
    exec(db(), "UPDATE tracks SET updated_at = 1000 WHERE id = 3");
    // Written out in full because add_track fixes added_at at 1000. Here added_at is 5002 and
    // updated_at 1, so the answer rests on the addition time.
    exec(db(),
         "INSERT INTO tracks (id, root_id, path, title, file_key, added_at, updated_at) "
         "VALUES (4, 1, '/m/added.flac', 'Added', 'k4', 5002, 1)");
    EXPECT_TRUE(needs()) << "a track added after it";
}

TEST_F(LedgerSync, ReaderFiltersAndOrder) {
    // Reduces the rows to their keys, which is enough to check filter and order. A failed read is
    // recorded as a failure and gives an empty list.
    auto read = [&](LedgerExportFilter filter) {
        auto got = read_ledger_rows(store_, filter);
        EXPECT_TRUE(got) << got.error().debug();
        std::vector<std::string> keys;
        for (const auto& row : got.value_or(std::vector<LedgerRow>{}))
            keys.push_back(row.file_key);
        return keys;
    };
    EXPECT_TRUE(read(LedgerExportFilter::All).empty());
    // k3 and k2 tie on artists and album when case is ignored, so the titles "a" and "Song"
    // decide. k5 and k6 tie on all three texts and are inserted with k6 first, so their order must
    // come from the key.
    exec(db(),
         "INSERT INTO library_ledger (file_key, last_path, title, artists, album, "
         "first_seen_at, last_seen_at, status) VALUES "
         "('k1', '/1', 'Song', 'beta', NULL, 1, 1, 'present'),"
         "('k2', '/2', 'Song', 'Alpha', 'Z', 1, 1, 'missing'),"
         "('k3', '/3', 'a', 'alpha', 'z', 1, 1, 'present'),"
         "('k4', '/4', NULL, NULL, NULL, 1, 1, 'forgotten'),"
         "('k6', '/6', 'Same', 'beta', 'B', 1, 1, 'present'),"
         "('k5', '/5', 'same', 'Beta', 'b', 1, 1, 'present')");
    EXPECT_EQ(read(LedgerExportFilter::All),
              (std::vector<std::string>{"k4", "k3", "k2", "k1", "k5", "k6"}))
        << "no artists first; case-insensitive artists, album, title; then the key";
    EXPECT_EQ(read(LedgerExportFilter::Present),
              (std::vector<std::string>{"k3", "k1", "k5", "k6"}));
    EXPECT_EQ(read(LedgerExportFilter::Missing), (std::vector<std::string>{"k4", "k2"}))
        << "forgotten rows count as missing";

    auto full = read_ledger_rows(store_, LedgerExportFilter::Missing);
    ASSERT_TRUE(full);
    // k2 stands at index 1 because k4, which has no artists, sorts before it. The three empty
    // values are columns the insert above left unset.
    EXPECT_EQ(full->at(1), (LedgerRow{"k2", "/2", "Song", "Alpha", "Z", std::nullopt, std::nullopt,
                                      std::nullopt, 1, 1, "missing"}));
}

TEST_F(LedgerSync, FailuresLeaveTheLedgerAsItWas) {
    // The sync has two things to do: insert a row for "a", and mark "gone" as forgotten because no
    // track has that key. The trigger aborts the second, and a table holding just the unchanged
    // "gone" row shows that the insert was undone too.
    add_track(1, "/m/a.flac", "file_key", "'a'");
    ledger_row("gone", "/m/gone.flac", "present");
    exec(db(),
         "CREATE TRIGGER no_forget BEFORE UPDATE OF status ON library_ledger WHEN "
         "NEW.status = 'forgotten' BEGIN SELECT RAISE(ABORT, 'no'); END");
    // Goes through the sync store, whose errors carry an application code. Its sync takes no time
    // argument, so this test does not look at timestamps.
    auto sync = make_sync_store(store_);
    auto failed = sync->sync_library_ledger();
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().code(), "DB_LEDGER_SYNC_FAILED");
    EXPECT_EQ(rows(db(), "SELECT file_key, status FROM library_ledger"),
              (std::vector<std::string>{"gone|present"}))
        << "the insert made before the failing step was rolled back";

    // With the table renamed, both the reader and the staleness check fail on their query. The
    // loop relies on this, since it takes error() from each result without testing it first.
    exec(db(), "ALTER TABLE library_ledger RENAME TO ledger_elsewhere");
    for (auto code : {sync->read_ledger_rows(LedgerExportFilter::All).error().code(),
                      sync->ledger_needs_sync().error().code()})
        EXPECT_EQ(code, "DB_LEDGER_READ_FAILED");
}

}  // namespace
}  // namespace zuno::store
