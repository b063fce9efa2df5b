// The playlists step of a restore over a real library.db: folders reused by name under the same
// parent, the depth and count limits, playlists merged by name in their folder, smart playlists
// live or as snapshots, the item limit and the clamped times.
#include <gtest/gtest.h>

#include <string>

#include "backup/restore_library.hpp"

namespace zuno::store::backup {
namespace {

using fixtures::doc_with_tracks;
using fixtures::playlist_entry;
using fixtures::RestoreLibrary;

// Every test restores the playlists section alone into a library seeded with folders, playlists or
// items, then checks the report and the rows. Folders are settled before playlists, because a
// playlist names its folder by the backup's id, which the restore turns into a library folder, the
// nearest accepted parent or the top level. The helpers build smart entries and fill the library
// up to its limits with one statement. What is refused by a rule or a limit counts as
// skipped_other, while tracks a reused playlist already holds go uncounted.
constexpr const char* kRules =
    R"({"version":1,"match":"all","rules":[{"type":"rule","field":"genre","op":"is","value":"Jazz"}]})";

// The argument is spliced in as raw JSON just before the closing brace, so it must be empty or
// begin with a comma. With ",\"live\":false" the text ends in "limit":25,"live":false}, and with
// "" the live key is absent, which is a case of its own.
std::string sort_text(const char* live) {
    return std::string(R"({"by":"play_count","dir":"desc","limit":25)") + live + "}";
}

// One item is given by default, so a result of zero items shows that the restore left it out and
// not that there was none. Passing no sort text leaves sort_json unset, which makes the entry one
// to be skipped.
PlaylistEntry smart_entry(std::string name, std::optional<std::string> sort,
                          std::vector<PlaylistItemEntry> items = {{0, 1}}) {
    auto entry = playlist_entry(std::move(name), std::nullopt, std::move(items));
    entry.smart = true;
    entry.rules_json = kRules;
    entry.sort_json = std::move(sort);
    return entry;
}

RestoreSections playlists_only() {
    return {.playlists = true};
}

// The folder a playlist of that name sits in, as "top" or the folder's name.
std::string folder_of(RestoreLibrary& lib, const std::string& playlist) {
    // The LEFT JOIN keeps a playlist whose folder_id is NULL, and COALESCE turns that into "top".
    // The name goes into the SQL as it is, so it must hold no single quote, and no test folder may
    // be called top.
    return lib.one(
        "SELECT COALESCE(f.name, 'top') FROM playlists p LEFT JOIN playlist_folders f"
        " ON f.id = p.folder_id WHERE p.name = '" +
        playlist + "'");
}

// Makes top-level folders F1 to F<count> in one statement. The recursive query yields its first
// row before it tests the limit, so count must be at least 1.
void add_library_folders(RestoreLibrary& lib, int count) {
    lib.sql().exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                   std::to_string(count) +
                   ") INSERT INTO playlist_folders (name, parent_id, position) SELECT 'F' || i,"
                   " NULL, i FROM n");
}

// Names are the kind followed by a number from 1, so two calls with the same kind produce repeated
// names. The last argument is SQL text, not a value: "NULL" makes live playlists and "5" makes
// ones deleted at time 5. As above, a count of 0 would still insert one row.
void add_library_playlists(RestoreLibrary& lib, int count, const std::string& kind,
                           const std::string& deleted_at = "NULL") {
    lib.sql().exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                   std::to_string(count) +
                   ") INSERT INTO playlists (name, kind, position, created_at, updated_at,"
                   " deleted_at) SELECT '" +
                   kind + "' || i, '" + kind + "', i, 1, 1, " + deleted_at + " FROM n");
}

TEST(BackupRestoreFolders, FoldersAreReusedByNameNestedThreeDeepAndPlacedByTheirParent) {
    struct Case {
        const char* why;
        std::vector<FolderEntry> folders;
        std::uint32_t playlist_folder;
        std::string playlist_lands_in;
        std::uint64_t created;
        std::uint64_t other;
        std::string top_level;  // the library's top-level folders afterwards
    };
    // In the second case A, B and C are made, D is refused as a fourth level, and the playlist
    // that names folder 4 lands in C. In the third, folder 2 is not yet known when Kid is read, so
    // Kid goes to the top and both are still made. In the last, the blank name is refused and its
    // id leads to Outer.
    const std::vector<Case> cases = {
        {"Rock is the library's rock", {{1, "Rock", std::nullopt, false}}, 1, "rock", 0, 0, "rock"},
        {"four deep: the fourth refused, its playlists go to the third",
         {{1, "A", std::nullopt, false}, {2, "B", 1, false}, {3, "C", 2, true}, {4, "D", 3, false}},
         4,
         "C",
         3,
         1,
         "A,rock"},
        {"a child listed before its parent goes to the top level",
         {{1, "Kid", 2, false}, {2, "Parent", std::nullopt, false}},
         1,
         "Kid",
         2,
         0,
         "Kid,Parent,rock"},
        {"a refused name maps to its parent",
         {{2, "Outer", std::nullopt, false}, {1, " \t ", 2, false}},
         1,
         "Outer",
         1,
         1,
         "Outer,rock"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // A new library for each case, so folders made by one case cannot be reused by name in the
        // next.
        RestoreLibrary lib;
        lib.tracks(1);
        lib.sql().exec(
            "INSERT INTO playlist_folders (name, parent_id, position) VALUES ('rock', NULL, 0)");
        auto doc = doc_with_tracks(1);
        doc.folders = c.folders;
        doc.playlists = {playlist_entry("P", c.playlist_folder)};
        const auto report = lib.restore(doc, playlists_only());
        EXPECT_EQ(report.folders_created, c.created);
        EXPECT_EQ(report.skipped_other, c.other);
        EXPECT_EQ(folder_of(lib, "P"), c.playlist_lands_in);
        // The names are sorted in the inner query and then joined. Nested folders are left out, so
        // B and C of the second case do not appear and only A and rock remain.
        EXPECT_EQ(lib.one("SELECT group_concat(name) FROM (SELECT name FROM playlist_folders"
                          " WHERE parent_id IS NULL ORDER BY name)"),
                  c.top_level);
    }
}

// With the limit reached, New is refused and its id stands for its parent, the top level. Inner is
// then refused too and leads to the same place, so the playlist in folder 2 ends at the top. Both
// refusals are counted, giving 2.
TEST(BackupRestoreFolders, WithTwoHundredFoldersNoneIsMadeAndPlaylistsGoToTheTop) {
    RestoreLibrary lib;
    lib.tracks(1);
    add_library_folders(lib, 200);
    auto doc = doc_with_tracks(1);
    doc.folders = {{1, "New", std::nullopt, false}, {2, "Inner", 1, false}};
    doc.playlists = {playlist_entry("P", 2)};
    const auto report = lib.restore(doc, playlists_only());
    EXPECT_EQ(report.folders_created, 0u);
    EXPECT_EQ(report.skipped_other, 2u);
    EXPECT_EQ(folder_of(lib, "P"), "top");
    EXPECT_EQ(lib.one("SELECT COUNT(*) FROM playlist_folders"), "200");
}

TEST(BackupRestoreFolders, ANewFolderTakesThePositionAfterItsSiblingsAndItsCollapsedFlag) {
    RestoreLibrary lib;
    lib.sql().exec(
        "INSERT INTO playlist_folders (name, parent_id, position) VALUES ('Old', NULL, 4)");
    auto doc = doc_with_tracks(0);
    doc.folders = {{9, "Fresh", std::nullopt, true}};
    lib.restore(doc, playlists_only());
    // The only sibling sits at 4, so the new folder gets 4 + 1 = 5. The backup's id 9 is just a
    // key for lookups within the backup and does not affect the position.
    EXPECT_EQ(lib.one("SELECT position || '|' || collapsed FROM playlist_folders"
                      " WHERE name = 'Fresh'"),
              "5|1");
}

// The backup's four items are tracks 2, 3, 3 and 1. Tracks 2 and 1 are held already, the first 3
// is added, and the second 3 is then held as well, so one item is added.
TEST(BackupRestorePlaylists, AReusedPlaylistGainsOnlyTheTracksItLacksAfterItsLastPosition) {
    RestoreLibrary lib;
    lib.tracks(3);
    lib.sql().exec(
        "INSERT INTO playlists (id, name, position, created_at, updated_at)"
        " VALUES (5, 'mix', 0, 1, 1)");
    lib.sql().exec(
        "INSERT INTO playlist_items (playlist_id, track_id, position, added_at)"
        " VALUES (5, 1, 1.0, 1), (5, 2, 7.5, 1)");
    auto doc = doc_with_tracks(3);
    doc.playlists = {playlist_entry("Mix", std::nullopt, {{1, 1}, {2, 2}, {2, 3}, {0, 4}})};
    doc.playlists[0].description = "ignored";
    const auto report = lib.restore(doc, playlists_only());
    EXPECT_EQ(report.playlists_created, 0u);
    EXPECT_EQ(report.playlists_merged, 1u);
    EXPECT_EQ(report.playlist_items_added, 1u);
    // The new item goes one past the highest position, 7.5 + 1 = 8.5, and the existing positions
    // are not renumbered.
    EXPECT_EQ(lib.rows("SELECT track_id, position FROM playlist_items ORDER BY position"),
              (std::vector<std::string>{"1|1.0", "2|7.5", "3|8.5"}));
    // The update time comes from the clock, so the test can only say that it is no longer 1.
    EXPECT_NE(lib.one("SELECT updated_at FROM playlists WHERE id = 5"), "1");
    // Merging leaves the library's own spelling of the name and its missing description alone.
    EXPECT_EQ(lib.one("SELECT name || '|' || (description IS NULL) FROM playlists WHERE id = 5"),
              "mix|1");

    // Puts the time back to a known value, so the second restore can show that a playlist which
    // gains nothing is not touched at all and is not counted as merged.
    lib.sql().exec("UPDATE playlists SET updated_at = 1 WHERE id = 5");
    const auto again = lib.restore(doc, playlists_only());
    EXPECT_EQ(again.playlists_merged, 0u);
    EXPECT_EQ(again.playlist_items_added, 0u);
    EXPECT_EQ(lib.one("SELECT updated_at FROM playlists WHERE id = 5"), "1");
}

// Unlike a merge, a new playlist keeps a track that comes twice. The four items are the three of
// Twice and the one of MANUAL1.
TEST(BackupRestorePlaylists, NewPlaylistsKeepRepeatsOrderAndClampedTimes) {
    RestoreLibrary lib;
    lib.tracks(2);
    add_library_playlists(lib, 1, "manual", "5");  // "manual1", in the trash
    auto doc = doc_with_tracks(2);
    auto repeats = playlist_entry("Twice", std::nullopt, {{0, 1}, {1, 2}, {0, -3}});
    repeats.created_at = -5;
    repeats.pinned = true;
    repeats.description = "  Road trip  ";
    auto namesake = playlist_entry("MANUAL1", std::nullopt, {{1, 1}});
    doc.playlists = {repeats, namesake, playlist_entry("   ", std::nullopt),
                     playlist_entry(std::string(101, 'p'), std::nullopt)};
    const auto report = lib.restore(doc, playlists_only());
    EXPECT_EQ(report.playlists_created, 2u) << "a namesake in the trash is not reused";
    EXPECT_EQ(report.skipped_other, 2u) << "a blank name and a 101-character one";
    EXPECT_EQ(report.playlist_items_added, 4u);
    // Positions are whole numbers from 1 in the backup's order, and the added time -3 is raised to
    // 0.
    EXPECT_EQ(lib.rows("SELECT i.track_id, i.position, i.added_at FROM playlist_items i"
                       " JOIN playlists p ON p.id = i.playlist_id WHERE p.name = 'Twice'"
                       " ORDER BY i.position"),
              (std::vector<std::string>{"1|1.0|1", "2|2.0|2", "1|3.0|0"}));
    // The creation time -5 is raised to 0 and the spaces around the description are trimmed.
    EXPECT_EQ(lib.one("SELECT created_at || '|' || updated_at || '|' || pinned || '|' ||"
                      " description || '|' || kind FROM playlists WHERE name = 'Twice'"),
              "0|20|1|Road trip|manual");
    EXPECT_EQ(lib.one("SELECT COUNT(*) FROM playlists WHERE name = 'MANUAL1'"), "1");
}

TEST(BackupRestorePlaylists, SmartPlaylistsAreSnapshotsWithItemsOrLiveWithoutAndNeverManual) {
    struct Case {
        const char* why;
        PlaylistEntry entry;
        bool created;
        std::uint64_t items;
    };
    // The sort text is valid here, so the rules are the only reason left for refusing the entry.
    auto refused = smart_entry("Refused", sort_text(",\"live\":false"));
    refused.rules_json = R"({"version":1,"match":"all","rules":[{"field":"nope"}]})";
    auto huge = smart_entry("Huge rules", sort_text(",\"live\":false"));
    // Pads the rules with spaces to 65,537 bytes, one more than 64 KiB. Trailing spaces leave the
    // JSON valid, so the length alone decides.
    huge.rules_json = *huge.rules_json + std::string(65'537 - huge.rules_json->size(), ' ');
    const std::vector<Case> cases = {
        {"live false: a snapshot with its items", smart_entry("Snap", sort_text(",\"live\":false")),
         true, 1},
        {"live true: no items", smart_entry("Live", sort_text(",\"live\":true")), true, 0},
        {"no live: live, no items", smart_entry("Default", sort_text("")), true, 0},
        {"no sort text: skipped", smart_entry("No sort", std::nullopt), false, 0},
        {"rules refused: skipped", refused, false, 0},
        {"rules over 64 KiB: skipped", huge, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        RestoreLibrary lib;
        lib.tracks(1);
        auto doc = doc_with_tracks(1);
        doc.playlists = {c.entry};
        const auto report = lib.restore(doc, playlists_only());
        EXPECT_EQ(report.playlists_created, c.created ? 1u : 0u);
        EXPECT_EQ(report.skipped_other, c.created ? 0u : 1u);
        EXPECT_EQ(report.playlist_items_added, c.items);
        EXPECT_EQ(lib.one("SELECT COUNT(*) FROM playlist_items"), std::to_string(c.items));
        if (c.created) {
            // Compares the stored rules and sort text with the backup's inside SQL, so "smart|1|1"
            // means both were kept exactly as given.
            EXPECT_EQ(lib.one("SELECT kind || '|' || (rules_json = " +
                              zuno::testing::sql_quote(*c.entry.rules_json) +
                              ") || '|' || (sort_json = " +
                              zuno::testing::sql_quote(*c.entry.sort_json) + ") FROM playlists"),
                      "smart|1|1");
        } else {
            // A smart entry that cannot be used is dropped whole; it must not turn into a manual
            // playlist holding its items.
            EXPECT_EQ(lib.one("SELECT COUNT(*) FROM playlists"), "0");
        }
    }
}

TEST(BackupRestorePlaylists, TheLimitsOfPlaylistsSmartPlaylistsAndItemsCountAsOther) {
    {
        SCOPED_TRACE("50 smart playlists, one in the trash: a smart one is skipped, a manual made");
        RestoreLibrary lib;
        lib.tracks(1);
        add_library_playlists(lib, 49, "smart");
        add_library_playlists(lib, 1, "smart", "5");
        // Both calls above start at smart1, so the names repeat; this makes each one distinct.
        lib.sql().exec("UPDATE playlists SET name = 'x' || id");
        auto doc = doc_with_tracks(1);
        doc.playlists = {smart_entry("S", sort_text("")), playlist_entry("M", std::nullopt)};
        const auto report = lib.restore(doc, playlists_only());
        // 49 live and one deleted fill the smart limit of 50, but the library holds only 50
        // playlists in all, so the manual one still fits.
        EXPECT_EQ(report.playlists_created, 1u);
        EXPECT_EQ(report.skipped_other, 1u);
        EXPECT_EQ(lib.one("SELECT kind FROM playlists WHERE name = 'M'"), "manual");
    }
    {
        SCOPED_TRACE("1,000 playlists, soft-deleted included: none is made");
        RestoreLibrary lib;
        // 999 and one deleted make 1,000. The two kinds are mixed so that the total is what
        // counts, with the smart limit far away.
        add_library_playlists(lib, 999, "manual");
        add_library_playlists(lib, 1, "smart", "5");
        auto doc = doc_with_tracks(0);
        doc.playlists = {playlist_entry("Another", std::nullopt)};
        const auto report = lib.restore(doc, playlists_only());
        EXPECT_EQ(report.playlists_created, 0u);
        EXPECT_EQ(report.skipped_other, 1u);
    }
    {
        SCOPED_TRACE("a playlist holding 100,000 items gains none");
        RestoreLibrary lib;
        lib.tracks(2);
        lib.sql().exec(
            "INSERT INTO playlists (id, name, position, created_at, updated_at)"
            " VALUES (1, 'Full', 0, 1, 1)");
        // Fills the playlist with track 1 repeated at positions 1 to 100,000, so track 1 is held
        // and track 2 is not.
        lib.sql().exec(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
            " WHERE i < 100000) INSERT INTO playlist_items (playlist_id, track_id,"
            " position, added_at) SELECT 1, 1, i, 1 FROM n");
        auto doc = doc_with_tracks(2);
        doc.playlists = {playlist_entry("full", std::nullopt, {{1, 1}, {1, 2}, {0, 3}})};
        const auto report = lib.restore(doc, playlists_only());
        EXPECT_EQ(report.playlist_items_added, 0u);
        // Track 2 is refused at its first entry and so never becomes held, which is why its repeat
        // is counted as well: 2 in all.
        EXPECT_EQ(report.skipped_other, 2u)
            << "each further item, a repeat too; a held track is silent";
        EXPECT_EQ(lib.one("SELECT COUNT(*) FROM playlist_items"), "100000");
    }
}

// A manual backup playlist may match a smart one by name, yet nothing is written into it, even
// though this one is a snapshot.
TEST(BackupRestorePlaylists, AReusedSmartPlaylistGetsNoItems) {
    RestoreLibrary lib;
    lib.tracks(1);
    lib.sql().exec(
        "INSERT INTO playlists (name, kind, rules_json, sort_json, position,"
        " created_at, updated_at) VALUES ('Smart', 'smart', " +
        zuno::testing::sql_quote(kRules) + ", " +
        zuno::testing::sql_quote(sort_text(",\"live\":false")) + ", 0, 1, 1)");
    auto doc = doc_with_tracks(1);
    doc.playlists = {playlist_entry("smart", std::nullopt, {{0, 1}, {1, 1}})};
    const auto report = lib.restore(doc, playlists_only());
    // The second item has no match in the library, but the unmatched counter stays at 0 too: the
    // items of such a playlist are passed over without being counted.
    EXPECT_EQ(report, RestoreReport{});
    EXPECT_EQ(lib.one("SELECT COUNT(*) FROM playlist_items"), "0");
}

}  // namespace
}  // namespace zuno::store::backup
