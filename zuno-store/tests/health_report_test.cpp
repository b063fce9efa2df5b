// The health report over a small real library.db: which tracks each part lists and counts, the
// caps and totals, the duplicate groups as the report forms them from its two candidate
// lists, the incomplete-tag rule and its paging, and the failure code of each part.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <string>
#include <vector>

#include "health/health_report_sql.hpp"
#include "health_library.hpp"
#include "zuno/store/health_report.hpp"
#include "zuno/testing/sql_failures.hpp"

namespace zuno::store {
namespace {

using testing::HealthDb;
using testing::HealthTrack;

// Keeps the list's order, so one comparison checks both which tracks are listed and how they are
// sorted.
std::vector<std::int64_t> missing_ids(const HealthMissingList& list) {
    std::vector<std::int64_t> ids;
    for (const auto& row : list.rows)
        ids.push_back(row.id);
    return ids;
}

// HealthDb starts with one root of its own, which is why the report lists a root before anything
// is added. With no candidate group there are no member ids to look up, so the second duplicate
// query is skipped.
TEST(HealthReport, AnEmptyLibraryListsItsRootsWithZerosAndRunsNoMemberQuery) {
    HealthDb db;
    auto report = health_report(db.store());
    ASSERT_TRUE(report) << report.error().debug();
    ASSERT_EQ(report->roots.size(), 1u);
    EXPECT_EQ(report->roots[0].root.track_count, 0);
    EXPECT_EQ(report->roots[0].missing, 0);
    EXPECT_EQ(report->roots[0].issues, 0);
    EXPECT_FALSE(report->roots[0].last_scan);
    EXPECT_EQ(report->issues.total, 0u);
    EXPECT_EQ(report->missing.total, 0u);
    EXPECT_EQ(report->duplicates.total, 0u);
    EXPECT_EQ(report->duplicates.extra_files, 0u);
    EXPECT_EQ(report->incomplete.total, 0u);
    EXPECT_TRUE(report->issues.rows.empty() && report->missing.rows.empty() &&
                report->duplicates.rows.empty() && report->incomplete.rows.empty());
    // The candidate pass ran; the member read did not.
    EXPECT_EQ(db.ran(health_sql::kCandidatePass), 1u);
    // The member query is recognised by its use of `json_each`. If that query is rewritten without
    // it, this text must change too, or the check will hold whatever runs.
    EXPECT_EQ(db.ran("json_each"), 0u);
}

// Which tracks count as missing, in the list and in their root's count.
TEST(HealthReport, AForgottenTrackStaysOutUntilItGoesMissingAgain) {
    HealthDb db;
    // A missing track is listed when it was never forgotten or when its loss is later than the
    // forgetting. Equal times (100 and 100) keep it out; 300 against 200 brings it back.
    const auto lost = db.track({.title = "Lost", .missing_since = 100});
    const auto forgotten =
        db.track({.title = "Forgotten", .missing_since = 100, .forgotten_at = 100});
    const auto lost_again =
        db.track({.title = "Lost again", .missing_since = 300, .forgotten_at = 200});
    db.track({.title = "Back", .forgotten_at = 200});  // present: never missing
    db.track({.title = "Present"});
    auto report = health_report(db.store());
    ASSERT_TRUE(report) << report.error().debug();
    // Newest loss first.
    EXPECT_EQ(missing_ids(report->missing), (std::vector<std::int64_t>{lost_again, lost}));
    EXPECT_EQ(report->missing.total, 2u);
    EXPECT_EQ(report->roots[0].missing, 2);
    // Only "Back" and "Present" count. The three tracks with a missing_since are left out, whether
    // forgotten or not.
    EXPECT_EQ(report->roots[0].root.track_count, 2);
    (void)forgotten;
}

TEST(HealthReport, OfflineTracksCountOnlyInTheirRootAndRemovedRootsAreLeftOut) {
    HealthDb db;
    db.root(2, "/offline", "offline");
    db.root(3, "/gone", "removed");
    // Shares its key, title and artist with the copy on root 2, so the two would form a duplicate
    // group if offline tracks took part.
    db.track({.title = "Here", .file_key = "k1"});
    // On the offline root: a copy of "Here", a missing track, and an untagged one.
    db.track({.title = "Here", .file_key = "k1", .offline = true, .root = 2});
    db.track({.title = "Away", .missing_since = 5, .offline = true, .root = 2});
    db.track({.title = "", .artist = "", .album = "", .offline = true, .root = 2});
    // Issues follow the state of the root, not of a track: those of an offline root are still
    // listed and counted, those of a removed root are not.
    db.issue(2, "/offline/bad.flac", "unsupported");
    db.issue(3, "/gone/bad.flac", "unreadable");
    // A reason the schema refuses, as a database written by other means may hold it.
    db.sql().exec("PRAGMA ignore_check_constraints = 1");
    db.issue(1, "/m/odd.flac", "something else");
    auto report = health_report(db.store());
    ASSERT_TRUE(report) << report.error().debug();
    // Roots 1 and 2; the removed root 3 has no entry at all.
    ASSERT_EQ(report->roots.size(), 2u);
    EXPECT_EQ(report->roots[1].root.id, 2);
    // The copy of "Here" and the untagged track. "Away" has a missing_since, so it is in neither
    // this count nor the missing count below.
    EXPECT_EQ(report->roots[1].root.track_count, 2);  // not missing, offline or not
    EXPECT_EQ(report->roots[1].missing, 0);
    EXPECT_EQ(report->roots[1].issues, 1);
    EXPECT_EQ(report->missing.total, 0u);
    EXPECT_EQ(report->duplicates.total, 0u);
    EXPECT_EQ(report->incomplete.total, 0u);
    EXPECT_EQ(report->issues.total, 2u);
    // The unknown reason reads back as Failed, so one odd row neither ends the read nor drops out
    // of the list.
    const std::vector<HealthIssueRow> expected{
        {1, "/m/odd.flac", domain::IssueReason::Failed, 10},
        {2, "/offline/bad.flac", domain::IssueReason::Unsupported, 10}};
    EXPECT_EQ(report->issues.rows, expected);
}

TEST(HealthReport, TheLatestScanOfARootComesWithIt) {
    HealthDb db;
    // The insert names no columns, so its values depend on the column order of `scan_runs`; a
    // column added there has to be added here too.
    db.sql().exec(
        "UPDATE library_roots SET last_scan_at = 77 WHERE id = 1;"
        "INSERT INTO scan_runs VALUES (1, 70, 7, 10, 9, 8, 1, 2, 1)");
    auto roots = read_health_roots(db.store());
    ASSERT_TRUE(roots) << roots.error().debug();
    ASSERT_EQ(roots->size(), 1u);
    // The root's time comes from `library_roots` (77) and the run from `scan_runs` (starting with
    // 70). The different numbers show that neither is filled from the other.
    EXPECT_EQ((*roots)[0].root.last_scan_at, 77);
    EXPECT_EQ((*roots)[0].last_scan, (ScanRunRow{70, 7, 10, 9, 8, 1, 2, true}));
}

TEST(HealthReport, MissingAndIssueListsKeepTheFirstHundredAndCountAll) {
    HealthDb db;
    // One transaction around all 300 inserts, instead of a commit for each.
    db.sql().exec("BEGIN");
    for (int i = 1; i <= 150; ++i) {
        // The remainder gives the times 1,000 to 1,074, each to two tracks. In a new database ids
        // follow the insert order, so tracks 74 and 149 share the newest time, 1,074.
        db.track({.title = fmt::format("Lost {}", i), .missing_since = 1'000 + i % 75});
        // Paths are written from bad149 down to bad000, the reverse of the order expected below,
        // so a list left in insert order would fail.
        db.issue(1, fmt::format("/m/bad{:03}.flac", 150 - i), "unreadable");
    }
    db.sql().exec("COMMIT");
    auto report = health_report(db.store());
    ASSERT_TRUE(report) << report.error().debug();
    EXPECT_EQ(report->missing.total, 150u);
    ASSERT_EQ(report->missing.rows.size(), 100u);
    // Times 1,074 down to 1,025 (two tracks each, lower id first).
    EXPECT_EQ(report->missing.rows.front().missing_since, 1'074);
    EXPECT_EQ(report->missing.rows.front().id, 74);
    EXPECT_EQ(report->missing.rows[1].id, 149);
    EXPECT_EQ(report->missing.rows.back().missing_since, 1'025);
    EXPECT_EQ(report->issues.total, 150u);
    ASSERT_EQ(report->issues.rows.size(), 100u);
    EXPECT_EQ(report->issues.rows.front().path, "/m/bad000.flac");
    EXPECT_EQ(report->issues.rows.back().path, "/m/bad099.flac");
}

// The groups as "kind:total:first member paths", in display order, with the list's totals.
struct DuplicateCase {
    const char* reason;
    // Writes the tracks of the case into a new, empty library.
    std::function<void(HealthDb&)> fill;
    std::vector<std::string> groups;
    std::uint64_t total;
    // The sum over all groups of their size minus one, that is, the files left over if one of each
    // group were kept. Groups of 2 and 2 give 2; a group of 12 gives 11.
    std::uint64_t extra_files;
};

// Prints the group's own total rather than the number of listed members, because the member list
// is capped and the two can differ.
std::vector<std::string> group_lines(const DuplicateList& list) {
    std::vector<std::string> lines;
    for (const auto& group : list.rows) {
        std::string line = group.kind == DuplicateKind::SameFile ? "file:" : "tags:";
        line += std::to_string(group.total) + ":";
        // Drops the leading "/m/" of root 1, so the lines show relative paths; a path shorter than
        // three characters would throw. The address comparison finds the last member, which gets
        // no comma.
        for (const auto& member : group.members)
            line += member.path.substr(3) + (&member == &group.members.back() ? "" : ",");
        lines.push_back(line);
    }
    return lines;
}

// The title is the same for every song, so artist, length and key alone decide the grouping.
// Leaving out the key is not the same input as passing an empty one, and a case below uses both.
void song(HealthDb& db, const std::string& rel, const std::string& artist, std::int64_t duration_ms,
          std::optional<std::string> key = std::nullopt) {
    db.track({.title = "Help",
              .artist = artist,
              .rel_path = rel,
              .file_key = std::move(key),
              .duration_ms = duration_ms});
}

TEST(HealthReport, DuplicateGroupsFromBothCandidateLists) {
    const DuplicateCase cases[] = {
        {"two copies of one file and a third file 1.2 s longer: the first copy stands for the "
         "content in the tag group",
         [](HealthDb& db) {
             // The files a and b share a key and count as one content, for which a stands. It is
             // 1,200 ms from c, so the tag group has two members, not three, and a appears in both
             // groups.
             song(db, "a.flac", "Band", 200'000, "k");
             song(db, "b.flac", "Band", 200'000, "k");
             song(db, "c.flac", "Band", 201'200, "other");
         },
         {"file:2:a.flac,b.flac", "tags:2:a.flac,c.flac"},
         2,
         2},
        {"lengths chain by steps of at most 2 s: 0, 1.5 and 3 s join, 5.5 s stays out",
         [](HealthDb& db) {
             // Each length is compared with the one before it, not with the first: a and c are
             // 3,000 ms apart but b links them. From c to d the step is 2,500 ms, which breaks the
             // chain.
             song(db, "a.flac", "Band", 0);
             song(db, "b.flac", "Band", 1'500);
             song(db, "c.flac", "Band", 3'000);
             song(db, "d.flac", "Band", 5'500);
         },
         {"tags:3:a.flac,b.flac,c.flac"},
         1,
         2},
        {"exactly 2,000 ms apart joins, 2,001 ms does not",
         [](HealthDb& db) {
             // The limit itself is inside the range. The two artists keep the pairs apart, so
             // neither can chain into the other.
             song(db, "a.flac", "Band", 100'000);
             song(db, "b.flac", "Band", 102'000);
             song(db, "c.flac", "Other", 100'000);
             song(db, "d.flac", "Other", 102'001);
         },
         {"tags:2:a.flac,b.flac"},
         1,
         1},
        {"two spellings are two candidates in the database but one pair once normalised",
         [](HealthDb& db) {
             // Each spelling has two files because a spelling with only one forms no group, as the
             // case with É shows. The merge joins the two candidates, and the steps of 500 ms then
             // chain all four files.
             song(db, "a.flac", "The  Beatles", 100'000);
             song(db, "b.flac", "The  Beatles", 100'500);
             song(db, "c.flac", "the beatles", 101'000);
             song(db, "d.flac", "the beatles", 101'500);
         },
         {"tags:4:a.flac,b.flac,c.flac,d.flac"},
         1,
         3},
        {"spaces at the ends and ASCII case are the database's to fold: one candidate pair",
         [](HealthDb& db) {
             song(db, "a.flac", " Band", 100'000);
             song(db, "b.flac", "band  ", 100'500);
             song(db, "c.flac", "BAND", 101'000);
         },
         {"tags:3:a.flac,b.flac,c.flac"},
         1,
         2},
        {"the database folds no other letter: \u00c9 and \u00e9 are two pairs of one file each",
         [](HealthDb& db) {
             // Lengths and titles are equal, so the accented letter is all that separates the two
             // files.
             song(db, "a.flac", "\u00c9mile", 100'000);
             song(db, "b.flac", "\u00e9mile", 100'000);
         },
         {},
         0,
         0},
        {"tracks without a key are files of their own, as is a keyed one beside them",
         [](HealthDb& db) {
             // A missing key and an empty one are treated alike: each such track counts as its own
             // file, so the two do not collapse into one.
             song(db, "a.flac", "Band", 100'000);
             song(db, "b.flac", "Band", 100'000, "");
             song(db, "c.flac", "Band", 100'000, "k");
         },
         {"tags:3:a.flac,b.flac,c.flac"},
         1,
         2},
        {"a key reading \"id:\" and a keyless track's id is that track's file: one file, no pair",
         [](HealthDb& db) {
             db.track({.title = "Help", .artist = "Band", .rel_path = "a.flac"});
             // Reads back the id just given to a.flac, as text, to build the key. If the id is 1,
             // b.flac gets the key "id:1", which is also how a keyless track 1 is identified.
             const auto first = db.sql().rows("SELECT max(id) FROM tracks").at(0);
             song(db, "b.flac", "Band", 200'000, "id:" + first);
         },
         {},
         0,
         0},
        {"\"Unknown Artist\" in any case never forms a tag group",
         [](HealthDb& db) {
             // Title and length match as well, so without the rule for this name the three would
             // form a tag group.
             song(db, "a.flac", "Unknown Artist", 100'000);
             song(db, "b.flac", "UNKNOWN ARTIST", 100'000);
             song(db, "c.flac", "unknown artist", 100'000);
         },
         {},
         0,
         0},
        {"the slices of one CUE sheet carry keys of their own: no same-file group",
         [](HealthDb& db) {
             // The literal is split after `\x1f` because a hex escape takes in every hex digit
             // that follows: joined up, the "c" of "cue" would become part of the escape.
             db.track({.title = "One",
                       .rel_path = "disc.flac\x1f"
                                   "cue=1",
                       .file_key = "k#cue1"});
             db.track({.title = "Two",
                       .rel_path = "disc.flac\x1f"
                                   "cue=2",
                       .file_key = "k#cue2"});
         },
         {},
         0,
         0},
        {"a group of 12 lists its first 10 by path and counts 12",
         [](HealthDb& db) {
             // Two-digit names make path order equal to number order, so the first ten are 00 to
             // 09. All twelve share one key and so count as one content, which leaves no tag group
             // beside the file group.
             for (int i = 0; i < 12; ++i)
                 song(db, fmt::format("{:02}.flac", i), "Band", 100'000, "same");
         },
         {"file:12:00.flac,01.flac,02.flac,03.flac,04.flac,05.flac,06.flac,07.flac,08.flac,"
          "09.flac"},
         1,
         11},
        {"missing and offline copies take no part",
         [](HealthDb& db) {
             // The only copy that is present and online. Alone it makes no group, although all
             // three share key, title and artist.
             song(db, "a.flac", "Band", 100'000, "k");
             db.track({.title = "Help",
                       .artist = "Band",
                       .rel_path = "b.flac",
                       .file_key = "k",
                       .missing_since = 5});
             db.track({.title = "Help",
                       .artist = "Band",
                       .rel_path = "c.flac",
                       .file_key = "k",
                       .offline = true});
         },
         {},
         0,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        // A new library for each case, so no track of one case can join a group of another.
        HealthDb db;
        c.fill(db);
        auto list = read_health_duplicates(db.store());
        ASSERT_TRUE(list) << list.error().debug();
        // Compares the order of the groups as well: in the first case the same-file group comes
        // before the tag group of equal size.
        EXPECT_EQ(group_lines(*list), c.groups);
        EXPECT_EQ(list->total, c.total);
        EXPECT_EQ(list->extra_files, c.extra_files);
    }
}

TEST(HealthReport, TheGroupListIsCutAtAHundredWhileTheTotalsCountEveryGroup) {
    HealthDb db;
    db.sql().exec("BEGIN");
    // The copies in a group share a key and count as one content, so no tag group forms beside
    // them and the total is 150.
    for (int g = 0; g < 150; ++g) {
        // Groups 0..49 have three copies, the rest two: the larger ones come first.
        const int copies = g < 50 ? 3 : 2;
        for (int c = 0; c < copies; ++c)
            db.track({.title = fmt::format("Song {}", g),
                      .rel_path = fmt::format("{:03}-{}.flac", g, c),
                      .file_key = fmt::format("key{:03}", g)});
    }
    db.sql().exec("COMMIT");
    auto list = read_health_duplicates(db.store());
    ASSERT_TRUE(list) << list.error().debug();
    EXPECT_EQ(list->total, 150u);
    // Groups beyond the cut are included: 50 groups with two extra copies and 100 with one make
    // 200.
    EXPECT_EQ(list->extra_files, 50u * 2 + 100u * 1);
    ASSERT_EQ(list->rows.size(), 100u);
    EXPECT_EQ(list->rows.front().total, 3u);
    EXPECT_EQ(list->rows.front().members.front().path, "/m/000-0.flac");
    EXPECT_EQ(list->rows[49].total, 3u);
    EXPECT_EQ(list->rows[50].total, 2u);
    // The hundred rows are groups 0 to 99: all fifty of three copies, then the first fifty of two.
    // Among groups of equal size the path decides.
    EXPECT_EQ(list->rows.back().members.front().path, "/m/099-0.flac");
}

// Calls the rule directly, with no database. A title counts as absent when it is blank or equals
// the file name without its last extension; an artist or album when it is blank or exactly the
// placeholder name. The three flags are set independently, so one track can carry several.
TEST(HealthReport, IncompleteTagRule) {
    struct Case {
        const char* reason;
        const char* path;
        const char* title;
        const char* artist;
        const char* album;
        bool no_title, no_artist, no_album;
    };
    const Case cases[] = {
        {"complete", "/m/a.flac", "Song", "Band", "Record", false, false, false},
        {"a title equal to the file's stem", "/m/x/Track 01.flac", "Track 01", "Band", "Record",
         true, false, false},
        {"the stem is compared byte for byte", "/m/x/Track 01.flac", "track 01", "Band", "Record",
         false, false, false},
        {"the stem ends at the last dot", "/m/x/a.b.flac", "a.b", "Band", "Record", true, false,
         false},
        {"a backslash separates names too", "C:\\m\\Song.mp3", "Song", "Band", "Record", true,
         false, false},
        {"a title of White_Space only (U+3000, U+00A0)", "/m/a.flac", "\u3000\u00a0", "Band",
         "Record", true, false, false},
        {"\"Unknown Artist\" exactly, after the trim", "/m/a.flac", "Song", " Unknown Artist\t",
         "Record", false, true, false},
        {"any other case of it is an artist", "/m/a.flac", "Song", "unknown artist", "Record",
         false, false, false},
        {"an empty album and an empty artist", "/m/a.flac", "Song", "", " ", false, true, true},
        {"\"Unknown Album\" exactly", "/m/a.flac", "Song", "Band", "Unknown Album", false, false,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        const auto tags = incomplete_tags(c.path, c.title, c.artist, c.album);
        EXPECT_EQ(tags.no_title, c.no_title);
        EXPECT_EQ(tags.no_artist, c.no_artist);
        EXPECT_EQ(tags.no_album, c.no_album);
    }
}

TEST(HealthReport, IncompleteListCountsEveryFlaggedTrackAndKeepsTheLowestIds) {
    HealthDb db;
    db.sql().exec("BEGIN");
    // Odd numbers lack a title (60), multiples of three an artist (40), and all 120 an album.
    // Paths run against the ids, from 199 for id 1 down to 080 for id 120.
    for (int i = 1; i <= 120; ++i)
        db.track({.title = i % 2 == 0 ? "Song" : "",
                  .artist = i % 3 == 0 ? "" : "Band",
                  .album = "",
                  .rel_path = fmt::format("{:03}.flac", 200 - i)});
    // Relies on the artist and album that HealthTrack fills in by default being complete tags;
    // otherwise it would raise the counts below.
    db.track({.title = "Fine", .rel_path = "000.flac"});
    db.track({.title = "", .missing_since = 5});  // missing: not read
    db.sql().exec("COMMIT");
    auto list = read_health_incomplete(db.store());
    ASSERT_TRUE(list) << list.error().debug();
    EXPECT_EQ(list->total, 120u);
    EXPECT_EQ(list->no_title, 60u);
    EXPECT_EQ(list->no_artist, 40u);
    EXPECT_EQ(list->no_album, 120u);
    // The cut goes by id and the sort by path comes after it. A cut by path would keep ids 21 to
    // 120 instead and start with /m/080.flac.
    ASSERT_EQ(list->rows.size(), 100u);
    // Ids 1..100, sorted by path: id 100 has the lowest path.
    EXPECT_EQ(list->rows.front().id, 100);
    EXPECT_EQ(list->rows.back().id, 1);
    EXPECT_EQ(list->rows.front().path, "/m/100.flac");
}

// More present tracks, written in one statement, each without an album or artist.
void bulk_tracks(HealthDb& db, int from, int to) {
    // Both ends are included. `from` must not be above `to`: the first SELECT gives its row before
    // the limit is tested, so one track would be written even then.
    db.sql().exec(
        fmt::format("WITH RECURSIVE n(i) AS (SELECT {} UNION ALL SELECT i + 1 FROM n WHERE i < {}) "
                    "INSERT INTO tracks (root_id, path, title, added_at, updated_at) "
                    "SELECT 1, '/m/bulk' || i || '.flac', 'Song', 1, 1 FROM n",
                    from, to));
}

TEST(HealthReport, TheIncompleteScanReadsFullPagesUntilAShortOne) {
    const struct {
        const char* reason;
        int tracks;
        std::size_t pages;
    } cases[] = {
        {"a short first page ends the scan", 19'999, 1},
        {"exactly one page is followed by an empty one", 20'000, 2},
        {"a page and a quarter take two", 25'000, 2},
    };
    // Shared by all cases, which add to it: 19,999 tracks, then 1 more, then 5,000 more. The
    // counts in the table must therefore rise from case to case.
    HealthDb db;
    int written = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        bulk_tracks(db, written + 1, c.tracks);
        written = c.tracks;
        // Forgets the inserts and the scan of the case before, so that only this scan's pages are
        // counted.
        db.clear_statements();
        auto list = read_health_incomplete(db.store());
        ASSERT_TRUE(list) << list.error().debug();
        EXPECT_EQ(list->total, static_cast<std::uint64_t>(c.tracks));
        EXPECT_EQ(list->no_album, static_cast<std::uint64_t>(c.tracks));
        EXPECT_EQ(list->rows.size(), 100u);
        // Counts page reads by a piece of their SQL. A page holds 20,000 tracks, and only one that
        // comes back short ends the scan: 19,999 is short at once, 20,000 needs an empty second
        // page, and 25,000 reads 20,000 and then 5,000.
        EXPECT_EQ(db.ran("AND id > ?1 ORDER BY id LIMIT ?2"), c.pages);
    }
}

TEST(HealthReport, AFailedReadEndsThePartWithItsCode) {
    using Part = std::function<std::expected<void, StoreError>(const Store&)>;
    // The parts return different result types. This wraps each in one signature that drops the
    // value and keeps the error, so they all fit in one table.
    auto part = [](auto read) -> Part {
        return [read](const Store& store) -> std::expected<void, StoreError> {
            auto done = read(store);
            if (!done)
                return std::unexpected(done.error());
            return {};
        };
    };
    // `table` and `column` name what can no longer be read, and `code` is the failure expected
    // from the part that reads it.
    const struct {
        const char* reason;
        const char* table;
        const char* column;
        Part read;
        const char* code;
    } cases[] = {
        {"the issues", "scan_issues", "reason", part(&read_health_issues), "DB_HEALTH_READ_FAILED"},
        {"the missing tracks", "tracks", "forgotten_at", part(&read_health_missing),
         "DB_HEALTH_READ_FAILED"},
        {"the duplicate candidates", "tracks", "file_key", part(&read_health_duplicates),
         "DB_HEALTH_READ_FAILED"},
        {"the incomplete scan", "tracks", "album_title", part(&read_health_incomplete),
         "DB_HEALTH_READ_FAILED"},
        {"the roots list keeps its own code", "library_roots", "path", part(&read_health_roots),
         "DB_LIST_ROOTS_FAILED"},
        {"the roots' scan runs", "scan_runs", "complete", part(&read_health_roots),
         "DB_HEALTH_READ_FAILED"},
        {"the whole report stops at the roots", "library_roots", "path", part(&health_report),
         "DB_LIST_ROOTS_FAILED"},
        {"the whole report stops at its first failing part", "tracks", "title",
         part(&health_report), "DB_HEALTH_READ_FAILED"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        HealthDb db;
        // The rows give each part something to read: two tracks with one key for the duplicates, a
        // missing one, an issue and a scan run.
        db.track({.title = "Song", .file_key = "k"});
        db.track({.title = "Song", .file_key = "k"});
        db.track({.title = "Lost", .missing_since = 5});
        db.issue(1, "/m/bad.flac", "failed");
        db.sql().exec("INSERT INTO scan_runs VALUES (1, 70, 7, 10, 9, 8, 1, 2, 1)");
        // The fault is set only after the rows are written and the store is taken, so what fails
        // is the read under test and not the setup.
        auto& store = db.store();
        ::zuno::testing::fail_reads(db.sql(), c.table, c.column);
        auto done = c.read(store);
        ASSERT_FALSE(done);
        EXPECT_EQ(store_error_code(done.error()), c.code);
        // The display text carries the code alone; the table, the column and the database's own
        // message stay out of it.
        EXPECT_EQ(done.error().display(),
                  std::string("database operation failed (") + c.code + ")");
    }
}

}  // namespace
}  // namespace zuno::store
