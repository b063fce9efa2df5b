// The restore's faster writers (overrides of the column fields written set-wise, the history
// with its statistics kept once per track, plays, playlist items and label links several to a
// statement) leave every table, the statistics, the search rows and the schema exactly as the
// first writers (one edit, one play, one item and one link at a time, kept as the reference)
// leave them on the same seeded library, with the same report; and a failure at any of their
// steps leaves the library as it was.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "backup/restore_library.hpp"
#include "injected_faults.hpp"
#include "store_test_support.hpp"
#include "zuno/store/history_pages.hpp"
#include "zuno/testing/restore_reference.hpp"

namespace zuno::store::backup {
namespace {

namespace stdfs = std::filesystem;
using nlohmann::json;
using TableContent = std::map<std::string, std::vector<std::string>>;

constexpr int kSeedTracks = 60;

std::int64_t wall_clock_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The library the restores go into: tracks over six albums with the user's own edits, plays,
// and two playlists, one whose items were moved between others (positions between whole
// numbers) and one with whole positions.
void seed_library(const stdfs::path& path) {
    auto opened = open_store(path);
    if (!opened)
        throw std::runtime_error(opened.error().debug());
    close_store_pools(opened->store);
    zuno::testing::SqlFile sql(path);
    sql.exec("INSERT INTO library_roots (id, path, added_at) VALUES (1, '/m', 1)");
    zuno::testing::LibraryBuilder library(sql);
    for (int n = 1; n <= kSeedTracks; ++n) {
        const auto id =
            library.add({"Track " + std::to_string(n), "Artist " + std::to_string(n % 4),
                         "Album " + std::to_string(n % 6), "",
                         n % 3 == 0 ? std::optional<std::int64_t>(1990 + n) : std::nullopt,
                         n % 5 == 0 ? "Rock" : ""});
        if (n % 2 == 0)
            sql.exec("UPDATE tracks SET track_no = " + std::to_string(n % 12) +
                     ", sort_title = 'sort " + std::to_string(n) +
                     "' WHERE id = " + std::to_string(id));
    }
    // The user's own title edit of track 3.
    sql.exec(
        "INSERT INTO metadata_overrides (track_id, field, value, tag_value, source, updated_at)"
        " VALUES (3, 'title', '\"Mine\"', '\"Track 3\"', 'user', 3)");
    sql.exec("UPDATE tracks SET title = 'Mine' WHERE id = 3");
    for (int n = 1; n <= 20; ++n)
        library.play(n, 1'000'000 + n * 1000, n % 3 != 0);
    sql.exec(
        "INSERT INTO playlists (id, name, kind, position, created_at, updated_at) VALUES"
        " (1, 'Kept', 'manual', 0, 1, 2), (2, 'Whole', 'manual', 1, 1, 2)");
    sql.exec(
        "INSERT INTO playlist_items (playlist_id, track_id, position, added_at) VALUES"
        " (1, 1, 0.1, 1), (1, 2, 0.35, 1), (2, 3, 1, 1), (2, 4, 2, 1)");
    library.label(5, "Mood");
}

// A backup naming every seeded track and one missing path, with entries of every kind the
// faster writers handle: repeats, entries already there, values the file already has, refused
// and unmatched ones.
BackupDoc seeded_backup(int plays) {
    auto doc = fixtures::doc_with_tracks(kSeedTracks);
    const std::uint64_t missing = kSeedTracks;  // the path in no library
    doc.albums = {{"Gathered", "Artist 1", std::nullopt}};
    doc.likes = {{LikeKind::Track, 0, std::nullopt, std::nullopt, 5},
                 {LikeKind::Album, std::nullopt, 0, std::nullopt, 6}};
    doc.ratings = {{1, 6, 7}, {missing, 4, 7}};
    for (int n = 0; n < 30; ++n)
        doc.overrides.push_back({static_cast<std::uint64_t>(n), "title",
                                 "Titel \xc3\xb1 \xe6\x97\xa5 \"" + std::to_string(n) + "\"",
                                 n % 2 == 0 ? "user" : "musicbrainz", 100 + n});
    const std::vector<OverrideEntry> edits = {
        {30, "title", "Track 31", "user", 1},    // what the file says: nothing applied
        {30, "title", "  Second  ", "user", 2},  // then a value that differs: applied
        {31, "title", "First", "user", 3},       // the first of two is kept
        {31, "title", "Later", "user", 4},       //
        {2, "title", "Theirs", "user", 5},       // the library's own edit stays
        {32, "track_no", 3, "user", 6},          //
        {33, "track_no", 10, "user", 7},         // the same number as the file
        {34, "track_no", nullptr, "user", 8},    // no number, as the file has none
        {35, "disc_no", 2, "MusicBrainz", 9},    // another case: the user's
        {36, "disc_no", nullptr, "user", 10},    //
        {37, "artists", json::array({"New Artist", "Second"}), "user", 11},
        {38, "genres", json::array({"Jazz", "jazz", "Blues"}), "user", 12},
        {39, "year", 1999, "user", 13},          //
        {40, "compilation", true, "user", 14},   //
        {41, "album", "Gathered", "user", 15},   // two tracks gathered in a new album
        {42, "album", "Gathered", "user", 16},   //
        {41, "title", "Forty-two", "user", 17},  // a title beside the album edit
        {43, "album_artist", "Someone", "user", 18},
        {44, "title", "   ", "user", 19},        // refused by the check
        {45, "comment", "x", "user", 20},        // not an editable field
        {46, "year", "1999", "user", 21},        // a text for a number
        {missing, "title", "Lost", "user", 22},  // unmatched
    };
    doc.overrides.insert(doc.overrides.end(), edits.begin(), edits.end());
    doc.labels = {{"Mood", "red", 0, {0, 1, missing}, {0}}};
    // Links over more than one batch of inserts: every track (one the library has linked
    // already) through a name in other case, then repeats in the same and later batches.
    std::vector<std::uint64_t> every_track;
    for (std::uint64_t n = 0; n < 150; ++n)
        every_track.push_back(n % kSeedTracks);
    every_track.push_back(missing);
    doc.labels.push_back({"mood", "blue", 1, every_track, {0, 0}});
    doc.labels.push_back({"Many", "teal", 2, every_track, {}});
    doc.folders = {{1, "Box", std::nullopt, false}};
    std::vector<PlaylistItemEntry> mix;
    for (int n = 0; n < 300; ++n)
        mix.push_back({static_cast<std::uint64_t>((n * 7) % (kSeedTracks + 1)), 50 + n});
    std::vector<PlaylistItemEntry> big;
    for (int n = 0; n < 12'500; ++n)
        big.push_back({static_cast<std::uint64_t>(n % kSeedTracks), n});
    doc.playlists = {
        fixtures::playlist_entry("kept", std::nullopt, {{0, 1}, {5, 2}, {1, 3}, {6, 4}, {6, 5}}),
        fixtures::playlist_entry("Whole", std::nullopt, {{2, 1}, {7, 2}, {8, 3}}),
        fixtures::playlist_entry("Mix", 1, mix),
        fixtures::playlist_entry("Big", std::nullopt, big),
    };
    for (int n = 0; n < plays; ++n) {
        const auto track = static_cast<std::uint64_t>((n * 7) % (kSeedTracks + 1));
        HistoryEntry event{track,
                           n % 97 == 0 ? -5 : 2'000'000 + (n % 150) * 1000,
                           n * 1000,
                           n % 5 < 3,
                           n % 7 == 0,
                           n % 5 < 2,
                           n % 4 == 0 ? std::optional<std::string>("album") : std::nullopt};
        doc.history.push_back(event);
        if (n % 10 == 0)
            doc.history.push_back(event);  // the same play twice: added once
    }
    // A play again long after its first, in another batch of inserts: added once.
    if (plays > 1)
        doc.history.push_back(doc.history[1]);
    // Plays the library has already.
    doc.history.push_back({0, 1'001'000, 5, true, false, true, std::nullopt});
    doc.history.push_back({4, 1'005'000, 5, true, false, true, std::nullopt});
    return doc;
}

class RestoreEquivalence : public ::testing::Test {
  protected:
    RestoreEquivalence() { seed_library(seed()); }

    stdfs::path seed() const { return folder_.path() / "seed.db"; }

    stdfs::path copy(const std::string& name) const {
        const auto path = folder_.path() / (name + ".db");
        for (const char* suffix : {"", "-wal", "-shm"})
            stdfs::remove(path.string() + suffix);
        stdfs::copy_file(seed(), path);
        return path;
    }

    struct Outcome {
        std::expected<RestoreReport, std::string> report;
        TableContent content;
    };

    // The restore with `writers` on a fresh copy prepared by `prepare`. The import's own now
    // (a merged playlist's update time, a new label's creation) is set to 0 so that two runs
    // compare.
    Outcome restore_copy(const std::string& name, const BackupDoc& doc, RestoreSections sections,
                         const restore::SectionWriters& writers, const OpenOptions& options = {},
                         const std::function<void(zuno::testing::SqlFile&)>& prepare = {}) const {
        const auto path = copy(name);
        if (prepare) {
            zuno::testing::SqlFile sql(path);
            prepare(sql);
        }
        const auto started = wall_clock_ms();
        auto opened = open_store(path, options);
        if (!opened)
            throw std::runtime_error(opened.error().debug());
        Outcome outcome;
        auto report = restore::restore_backup_rows_with(opened->store, doc, sections, writers);
        if (report)
            outcome.report = *report;
        else
            outcome.report = std::unexpected(std::string(report.error().code()));
        close_store_pools(opened->store);
        zuno::testing::SqlFile(path).exec(
            "UPDATE playlists SET updated_at = 0 WHERE updated_at >= " + std::to_string(started));
        zuno::testing::SqlFile(path).exec("UPDATE labels SET created_at = 0 WHERE created_at >= " +
                                          std::to_string(started));
        outcome.content = zuno::store::testing::content_of(path);
        return outcome;
    }

    zuno::testing::TempFolder folder_;
};

TEST_F(RestoreEquivalence, EveryTableIsWhatTheOneByOneWritersLeave) {
    const auto seeded = zuno::store::testing::content_of(seed());
    const auto few_plays = static_cast<int>(kStatsOncePerTrackFrom / 4);
    struct Case {
        const char* reason;
        BackupDoc doc;
        RestoreSections sections;
    };
    const Case cases[] = {
        {"every section, a long history: the statistics follow once per track",
         seeded_backup(1'200), fixtures::kAllRowSections},
        {"every section, a short history: the statistics trigger runs per play",
         seeded_backup(few_plays), fixtures::kAllRowSections},
        {"the overrides alone", seeded_backup(0), {.overrides = true}},
        {"the playlists and the history alone",
         seeded_backup(1'200),
         {.playlists = true, .history = true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        const auto reference =
            restore_copy("reference", c.doc, c.sections, zuno::testing::kRestoreOneByOneWriters);
        const auto faster = restore_copy("faster", c.doc, c.sections, {});
        ASSERT_TRUE(reference.report.has_value()) << reference.report.error();
        ASSERT_TRUE(faster.report.has_value()) << faster.report.error();
        EXPECT_EQ(*faster.report, *reference.report);
        EXPECT_NE(faster.content, seeded) << "the restore added rows";
        for (const auto& [table, rows] : reference.content)
            EXPECT_EQ(faster.content.at(table), rows) << table;
        EXPECT_EQ(faster.content, reference.content);
    }
}

TEST_F(RestoreEquivalence, TheSeededBackupExercisesEveryFasterStep) {
    const auto outcome =
        restore_copy("faster", seeded_backup(1'200), fixtures::kAllRowSections, {});
    ASSERT_TRUE(outcome.report.has_value()) << outcome.report.error();
    // 29 of the 30 titles (track 3 keeps its own), the second title of track 31, the first of
    // track 32, and ten of the other edits.
    EXPECT_EQ(outcome.report->overrides_added, 41u);
    EXPECT_GT(outcome.report->history_added, kStatsOncePerTrackFrom);
    EXPECT_EQ(outcome.report->playlists_merged, 2u) << "both seeded playlists gain items";
    EXPECT_GT(outcome.report->playlist_items_added, 12'500u);
    // "Mood": two tracks; "mood", the same label: the other 57 tracks (track 5 was linked
    // already); "Many": all 60.
    EXPECT_EQ(outcome.report->label_assignments_added, 119u);
}

TEST_F(RestoreEquivalence, AFailureAtAnyFasterStepLeavesTheLibraryAsItWas) {
    const auto doc = seeded_backup(1'200);
    const auto seeded = zuno::store::testing::content_of(seed());
    using zuno::store::testing::fail_statement_once;
    using zuno::store::testing::raise_on;
    struct Case {
        const char* reason;
        OpenOptions options;
        std::function<void(zuno::testing::SqlFile&)> prepare;
        const char* code = "DB_BACKUP_WRITE_FAILED";
    };
    const Case cases[] = {
        {"a title override row is refused",
         {},
         raise_on("INSERT ON metadata_overrides", "NEW.field = 'title' AND NEW.track_id = 20")},
        {"a title column is refused", {}, raise_on("UPDATE OF title ON tracks", "NEW.id = 20")},
        {"a track number column is refused",
         {},
         raise_on("UPDATE OF track_no ON tracks", "NEW.id = 33")},
        {"a playlist item of the big list is refused",
         {},
         raise_on("INSERT ON playlist_items", "NEW.added_at = 11000")},
        {"the big list's last item, written with the items left after the full batches, is "
         "refused",
         {},
         raise_on("INSERT ON playlist_items", "NEW.added_at = 12499")},
        {"the albums cannot be read again after the overrides regrouped them",
         zuno::store::testing::fail_statement_at("SELECT al.id, al.title", 2),
         {},
         "DB_BACKUP_READ_FAILED"},
        {"a label link of the second batch is refused",
         {},
         raise_on("INSERT ON label_tracks", "NEW.track_id = 40")},
        {"a play's test for one at its start fails",
         fail_statement_once("SELECT EXISTS (SELECT 1 FROM play_events"),
         {}},
        {"a play is refused after the trigger was dropped",
         {},
         raise_on("INSERT ON play_events", "NEW.started_at = 2100000")},
        {"the last play, written with the plays left after the full batches, is refused",
         {},
         raise_on("INSERT ON play_events", "NEW.played_ms = 1199000")},
        {"a track's statistics fail to follow",
         {},
         raise_on("INSERT ON track_play_stats", "NEW.track_id = 28")},
        {"the statistics trigger cannot be made again", fail_statement_once("CREATE TRIGGER"), {}},
        {"the commit is refused", fail_statement_once("COMMIT"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        const auto outcome =
            restore_copy("failing", doc, fixtures::kAllRowSections, {}, c.options, c.prepare);
        ASSERT_FALSE(outcome.report.has_value());
        EXPECT_EQ(outcome.report.error(), c.code);
        auto content = outcome.content;
        if (c.prepare) {
            // The injected trigger is the one difference.
            auto& schema = content["schema"];
            std::erase_if(
                schema, [](const std::string& row) { return row.starts_with("trigger fail_on "); });
        }
        EXPECT_EQ(content, seeded);
    }
}

// The restore makes the writer's page cache larger for its transaction only: after a restore
// that commits and after one that fails, the writer's next statement runs with its own size.
TEST_F(RestoreEquivalence, TheWritersPageCacheIsItsOwnSizeAgainAfterTheRestore) {
    const auto doc = seeded_backup(1'200);
    struct Case {
        const char* reason;
        OpenOptions options;
        bool succeeds;
    };
    const Case cases[] = {
        {"the restore commits", {}, true},
        {"the commit is refused", zuno::store::testing::fail_statement_once("COMMIT"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        auto opened = open_store(copy("cache"), c.options);
        ASSERT_TRUE(opened) << opened.error().debug();
        const auto report =
            restore::restore_backup_rows_with(opened->store, doc, fixtures::kAllRowSections, {});
        EXPECT_EQ(report.has_value(), c.succeeds);
        {
            auto lease = opened->store.writer->acquire();
            ASSERT_TRUE(lease);
            EXPECT_EQ(zuno::store::testing::one(**lease, "PRAGMA cache_size"), "-32768");
        }
        close_store_pools(opened->store);
    }
}

}  // namespace
}  // namespace zuno::store::backup
