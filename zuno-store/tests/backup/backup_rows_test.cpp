// The rows of a data backup read from a real library.db: references made once and in order of
// first use, the checks that skip rows, the folder walk, the trash, the history switch, one
// read state while another connection commits, and a failing statement.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "zuno/store/backup/backup_rows.hpp"
#include "zuno/testing/library_builder.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::store::backup {
namespace {

using nlohmann::json;
using zuno::testing::TrackSpec;

// Small libraries are built in a temporary library.db, exported, and the resulting document is
// compared entry by entry. The fixture opens the store first and then a second connection to the
// same file, through which the tests and the builder insert rows. exported() runs the export on
// the store; the tests then follow the indices in its entries back to the document's track and
// album lists. A derived fixture hooks into the store's statements, so that a commit can land in
// the middle of an export.
class BackupRows : public ::testing::Test {
  protected:
    // Throws on failure because the ASSERT macros return from the function, which a constructor
    // does not allow. The root '/m' is the start of the track paths expected later, such as
    // /m/t1.flac.
    explicit BackupRows(OpenOptions options = {}) {
        auto opened = open_store(folder_.path() / "library.db", options);
        if (!opened) {
            throw std::runtime_error(opened.error().debug());
        }
        store_ = opened->store;
        sql_.emplace(folder_.path() / "library.db");
        sql_->exec("INSERT INTO library_roots (id, path, added_at) VALUES (1, '/m', 1)");
        builder_.emplace(*sql_);
    }
    // The builder was made from *sql_, so it goes first. The second connection and the store's
    // pools are closed here in the body, before the members, and with them the folder, are
    // destroyed.
    ~BackupRows() override {
        builder_.reset();
        sql_.reset();
        close_store_pools(store_);
    }

    // EXPECT rather than ASSERT, since this function returns a value. After a failed export the
    // test goes on with whatever the document holds.
    BackupDoc exported(bool include_history = true) {
        BackupDoc doc;
        auto done = export_backup_rows(store_, doc, include_history);
        EXPECT_TRUE(done) << (done ? "" : done.error().debug());
        return doc;
    }
    // Rows that the schema's checks would refuse, as data written by other means.
    void exec_unchecked(const std::string& sql) {
        sql_->exec("PRAGMA ignore_check_constraints = ON");
        sql_->exec(sql);
        sql_->exec("PRAGMA ignore_check_constraints = OFF");
    }
    std::string id(std::int64_t value) { return std::to_string(value); }

    // Declared first and therefore destroyed last, after the members that use the database inside
    // it.
    zuno::testing::TempFolder folder_;
    Store store_;
    // Optional, because the connection is made only after open_store has succeeded, and can be
    // closed at a chosen point.
    std::optional<zuno::testing::SqlFile> sql_;
    std::optional<zuno::testing::LibraryBuilder> builder_;
};

TEST_F(BackupRows, AnEmptyLibraryGivesNineEmptySections) {
    const auto doc = exported();
    EXPECT_TRUE(doc.tracks.empty() && doc.albums.empty() && doc.likes.empty() &&
                doc.ratings.empty() && doc.overrides.empty() && doc.labels.empty() &&
                doc.folders.empty() && doc.playlists.empty() && doc.history.empty());
}

// Likes name their tracks before ratings and plays do, so the liked track gets index 0, and the
// two that are only rated follow as 1 and 2.
TEST_F(BackupRows, ReferencesAreMadeOnceInOrderOfFirstUse) {
    const auto liked = builder_->add(TrackSpec("Liked", "Ann", "First"));
    const auto empty_key = builder_->add(TrackSpec("Empty key"));
    const auto null_key = builder_->add(TrackSpec("Null key"));
    builder_->add(TrackSpec("Never named"));
    sql_->exec("UPDATE tracks SET file_key = 'k1', duration_ms = 215000 WHERE id = " + id(liked));
    sql_->exec("UPDATE tracks SET file_key = '' WHERE id = " + id(empty_key));
    builder_->like("track", liked, 5);
    const auto album = builder_->album("First", "Ann");
    sql_->exec("UPDATE albums SET year = 2001 WHERE id = " + id(album));
    builder_->like("album", album, 6);
    builder_->like("artist", builder_->artist("Ann"), 7);
    builder_->like("artist", 999, 8);  // the artist's row is gone
    // The fifth favourite: of the five rows, the track, the album and the artist Ann are to give a
    // like.
    exec_unchecked("INSERT INTO favorites (entity, entity_id, created_at) VALUES ('genre', 1, 9)");
    builder_->rate(liked, 8);
    builder_->rate(empty_key, 4);
    builder_->rate(null_key, 2);
    builder_->play(liked, 100);

    const auto doc = exported();
    ASSERT_EQ(doc.tracks.size(), 3u) << "the unnamed track has no reference";
    EXPECT_EQ(doc.tracks[0], (TrackRef{"k1", "/m/t1.flac", "Liked", "Ann", "First", 215000}));
    EXPECT_EQ(doc.tracks[1].title, "Empty key");
    EXPECT_EQ(doc.tracks[1].file_key, std::nullopt) << "an empty key is no key";
    EXPECT_EQ(doc.tracks[2].title, "Null key");
    EXPECT_EQ(doc.tracks[2].file_key, std::nullopt);
    ASSERT_EQ(doc.albums.size(), 1u);
    EXPECT_EQ(doc.albums[0], (AlbumRef{"First", "Ann", 2001}));

    ASSERT_EQ(doc.likes.size(), 3u) << "a vanished artist and an unknown kind give no like";
    EXPECT_EQ(doc.likes[0], (LikeEntry{LikeKind::Track, 0, std::nullopt, std::nullopt, 5}));
    EXPECT_EQ(doc.likes[1], (LikeEntry{LikeKind::Album, std::nullopt, 0, std::nullopt, 6}));
    EXPECT_EQ(doc.likes[2], (LikeEntry{LikeKind::Artist, std::nullopt, std::nullopt, "Ann", 7}));
    ASSERT_EQ(doc.ratings.size(), 3u);
    // The rating keeps the 8 passed to rate() as half stars, and points at the reference the like
    // already made.
    EXPECT_EQ(doc.ratings[0], (RatingEntry{0, 8, 1})) << "liked, rated and played: one reference";
    EXPECT_EQ(doc.ratings[1].track, 1u);
    EXPECT_EQ(doc.ratings[2].track, 2u);
    ASSERT_EQ(doc.history.size(), 1u);
    EXPECT_EQ(doc.history[0].track, 0u);
}

// Thirteen rows go in and six are expected back. A row counts only if its field, the JSON type of
// its value and its source all pass.
TEST_F(BackupRows, OverridesPassTheirChecksOrAreSkippedWithoutAReference) {
    struct Case {
        const char* reason;
        std::string field;
        std::string value;
        std::string source;
        // An engaged json(nullptr) and an empty optional differ: the year stored as null must be
        // written, the year stored as a text must be skipped.
        std::optional<json> written;  // none: skipped
    };
    const std::vector<Case> cases{
        {"a title text", "title", R"("New")", "user", json("New")},
        {"an unknown field", "composer", R"("Bach")", "user", std::nullopt},
        {"a year as an integer", "year", "1999", "user", json(1999)},
        {"a year with a fraction", "year", "1999.5", "user", std::nullopt},
        {"a year as a text", "year", R"("1999")", "user", std::nullopt},
        {"a year as null", "year", "null", "musicbrainz", json(nullptr)},
        {"artists as strings", "artists", R"(["A","B"])", "user", json::array({"A", "B"})},
        {"a compilation stored as 1", "compilation", "1", "user", std::nullopt},
        {"a compilation flag", "compilation", "true", "user", json(true)},
        {"white space around the value", "track_no", " 7 ", "user", json(7)},
        {"something after the value", "disc_no", "2 3", "user", std::nullopt},
        {"a source of another kind", "album", R"("X")", "discogs", std::nullopt},
        {"not JSON at all", "album_artist", "{", "user", std::nullopt},
    };
    for (const auto& c : cases) {
        // One track for each case, titled with the reason, so that an exported entry can be traced
        // back to its case.
        const auto track = builder_->add(TrackSpec(c.reason));
        exec_unchecked(
            "INSERT INTO metadata_overrides (track_id, field, value, tag_value, source, "
            "updated_at) VALUES (" +
            id(track) + ", " + zuno::testing::sql_quote(c.field) + ", " +
            zuno::testing::sql_quote(c.value) + ", '', " + zuno::testing::sql_quote(c.source) +
            ", 42)");
    }
    const auto doc = exported();
    // next moves only on cases that are to be written, so entries must come in the order of the
    // cases. A skipped row that got exported would shift the following comparisons or fail the
    // count at the end.
    std::size_t next = 0;
    for (const auto& c : cases) {
        if (!c.written) {
            continue;
        }
        ASSERT_LT(next, doc.overrides.size()) << c.reason;
        const auto& entry = doc.overrides[next++];
        EXPECT_EQ(doc.tracks.at(entry.track).title, c.reason);
        EXPECT_EQ(entry.field, c.field) << c.reason;
        EXPECT_EQ(entry.value, *c.written) << c.reason;
        EXPECT_EQ(entry.source, c.source) << c.reason;
        EXPECT_EQ(entry.at, 42) << c.reason;
    }
    EXPECT_EQ(next, doc.overrides.size());
    // The tracks have no other use here, so a reference made before a row was refused would show
    // up as a surplus track.
    EXPECT_EQ(doc.tracks.size(), doc.overrides.size()) << "a skipped row names no track";
}

TEST_F(BackupRows, LabelsFoldersAndPlaylistsKeepTheirOrderAndLinks) {
    const auto one = builder_->add(TrackSpec("One", "Ann", "First"));
    const auto two = builder_->add(TrackSpec("Two"));
    const auto trashed_only = builder_->add(TrackSpec("Only in the trash"));
    const auto album = builder_->album("First", "Ann");
    // Ids and positions run in opposite directions; sorting by id would put 'Second' first.
    sql_->exec(
        "INSERT INTO labels (id, name, color, position, created_at) VALUES "
        "(1, 'Second', 'red', 1, 1), (2, 'First', 'blue', 0, 1)");
    // The links go in as two, one, while the ids rise as one, two: the expected order cannot come
    // from insertion.
    sql_->exec("INSERT INTO label_tracks (label_id, track_id) VALUES (2, " + id(two) + "), (2, " +
               id(one) + ")");
    sql_->exec("INSERT INTO label_albums (label_id, album_id) VALUES (1, " + id(album) + ")");
    // 5000000000 is above 4294967295, the largest 32-bit id. It stands once as a folder's own id
    // and once as a parent, and the two are treated differently.
    sql_->exec(
        "INSERT INTO playlist_folders (id, name, parent_id, position, collapsed) VALUES "
        "(10, 'A', NULL, 0, 0), (20, 'B', NULL, 1, 1), (11, 'A1', 10, 0, 0), "
        "(21, 'B1', 20, 0, 0), (5000000000, 'Huge', NULL, 2, 0), "
        "(30, 'Under huge', 5000000000, 0, 0)");
    sql_->exec(
        "INSERT INTO playlists (id, name, description, folder_id, kind, rules_json, sort_json, "
        "position, created_at, updated_at, pinned, deleted_at) VALUES "
        "(1, 'Mix', NULL, 10, 'manual', NULL, NULL, 0, 3, 4, 1, NULL), "
        "(2, 'Smart', 'auto', 5000000000, 'smart', '{\"r\":1}', '[1]', 1, 5, 6, 0, NULL), "
        "(3, 'Binned', NULL, NULL, 'manual', NULL, NULL, 2, 7, 8, 0, 99)");
    // 'Two' is inserted first but has position 2.0, so 'One' must lead the list. The third item
    // belongs to the playlist with a deletion time.
    sql_->exec(
        "INSERT INTO playlist_items (playlist_id, track_id, position, added_at) VALUES "
        "(1, " +
        id(two) + ", 2.0, 50), (1, " + id(one) + ", 1.0, 51), (3, " + id(trashed_only) +
        ", 1.0, 52)");

    const auto doc = exported();
    ASSERT_EQ(doc.labels.size(), 2u);
    EXPECT_EQ(doc.labels[0].name, "First") << "by position";
    EXPECT_EQ(doc.labels[1].name, "Second");
    ASSERT_EQ(doc.labels[0].tracks.size(), 2u);
    EXPECT_EQ(doc.tracks.at(doc.labels[0].tracks[0]).title, "One") << "links by track id";
    EXPECT_EQ(doc.tracks.at(doc.labels[0].tracks[1]).title, "Two");
    // Labels hold indices into the document's lists, not database ids: the one album named is
    // index 0.
    EXPECT_EQ(doc.labels[1].albums, std::vector<std::uint64_t>{0});
    EXPECT_EQ(doc.albums.at(0).title, "First");

    // The roots A, B and Huge are written first and stacked. Huge is taken off first and gives
    // 'Under huge', then B gives B1, and last A gives A1.
    std::vector<std::string> names;
    for (const auto& folder : doc.folders) {
        names.push_back(folder.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "Huge", "Under huge", "B1", "A1"}))
        << "a folder's children follow it when it leaves the stack, newest first";
    // Unlike tracks and albums, folders are linked by their ids: the parent is 10, not A's place
    // in the list.
    EXPECT_EQ(doc.folders[5], (FolderEntry{11, "A1", 10, false}));
    EXPECT_EQ(doc.folders[1], (FolderEntry{20, "B", std::nullopt, true}));
    // The id is cut to the largest 32-bit value, while a reference to it, as parent or as a
    // playlist's folder, becomes empty.
    EXPECT_EQ(doc.folders[2].id, 4294967295u) << "an id beyond 32 bits";
    EXPECT_EQ(doc.folders[3].parent, std::nullopt);

    ASSERT_EQ(doc.playlists.size(), 2u) << "the playlist in the trash is left out";
    const auto& mix = doc.playlists[0];
    EXPECT_EQ(mix.name, "Mix");
    EXPECT_EQ(mix.folder, 10u);
    EXPECT_TRUE(mix.pinned);
    EXPECT_FALSE(mix.smart);
    EXPECT_EQ(mix.rules_json, std::nullopt);
    ASSERT_EQ(mix.items.size(), 2u);
    EXPECT_EQ(doc.tracks.at(mix.items[0].track).title, "One") << "items by position";
    EXPECT_EQ(mix.items[0].added_at, 51);
    const auto& smart = doc.playlists[1];
    EXPECT_TRUE(smart.smart);
    EXPECT_EQ(smart.description, "auto");
    EXPECT_EQ(smart.folder, std::nullopt) << "its folder's id does not fit";
    // Rules and sort order come out as the stored text, not as parsed JSON.
    EXPECT_EQ(smart.rules_json, R"({"r":1})");
    EXPECT_EQ(smart.sort_json, "[1]");
    EXPECT_EQ(smart.created_at, 5);
    EXPECT_EQ(smart.updated_at, 6);
    // Searches by title, so the check does not depend on which index the track received.
    bool binned_track_listed = false;
    for (const auto& track : doc.tracks) {
        binned_track_listed = binned_track_listed || track.title == "Only in the trash";
    }
    EXPECT_TRUE(binned_track_listed) << "a trashed playlist's items still name their tracks";
}

// The play at 300 is added before the one at 200, so the expected order comes from the start time
// and not from insertion.
TEST_F(BackupRows, TheHistorySwitchDecidesThePlaysAndTheirTracks) {
    const auto played = builder_->add(TrackSpec("Played"));
    builder_->play(played, 300, true, "album");
    builder_->play(played, 200, false);
    // Sets the two flags to opposite values, so that an export which swapped them would fail.
    sql_->exec("UPDATE play_events SET completed = 1, skipped = 0 WHERE started_at = 300");
    const auto with = exported(true);
    ASSERT_EQ(with.history.size(), 2u);
    EXPECT_EQ(with.history[0], (HistoryEntry{0, 200, 60000, false, false, false, std::nullopt}))
        << "by start time";
    EXPECT_EQ(with.history[1], (HistoryEntry{0, 300, 60000, true, false, true, "album"}));
    EXPECT_EQ(with.tracks.size(), 1u);
    // Same store, new document: the switch alone makes the difference. No like, rating or list
    // names this track, so it disappears together with its plays.
    const auto without = exported(false);
    EXPECT_TRUE(without.history.empty());
    EXPECT_TRUE(without.tracks.empty()) << "a track only plays name is not listed";
}

// Calls the export directly, because exported() would itself record the expected error as a test
// failure. Without the table, a statement that reads labels cannot be prepared.
TEST_F(BackupRows, AFailingStatementIsABackupReadFailure) {
    builder_->add(TrackSpec("One"));
    sql_->exec("DROP TABLE labels");
    BackupDoc doc;
    const auto done = export_backup_rows(store_, doc, true);
    ASSERT_FALSE(done);
    EXPECT_EQ(done.error().kind(), StoreErrorKind::Failed);
    EXPECT_EQ(done.error().code(), "DB_BACKUP_READ_FAILED");
}

// A restore-like writer commits on its own connection between the export's first two
// statements: the whole document still holds the library as it was before that write.
struct WriteHook {
    // exchange(true) returns the former value, so just the first matching statement runs the
    // write, even if several threads were to report statements.
    std::atomic<bool> fired{false};
    // Empty until the test sets it; the observer checks for that, so statements run during opening
    // or setup do nothing.
    std::function<void()> write;
};

class BackupRowsOneState : public BackupRows {
  protected:
    // The base needs the options, and the hook within them, before hook_ exists. The pointer is
    // therefore made first and handed through the second constructor to both. TEST_F needs a
    // constructor without arguments.
    BackupRowsOneState() : BackupRowsOneState(std::make_shared<WriteHook>()) {}
    explicit BackupRowsOneState(const std::shared_ptr<WriteHook>& hook)
        : BackupRows(options_with_hook(hook)), hook_(hook) {}

    // Static, because it runs while the base's arguments are still being worked out, before there
    // is an object.
    static OpenOptions options_with_hook(const std::shared_ptr<WriteHook>& hook) {
        OpenOptions options;
        // The lambda holds its own share of the hook. hook_ is destroyed before the base's
        // destructor closes the pools, and a statement observed then still finds a live object.
        options.hooks.statement_observer = [hook](std::string_view sql) {
            // The text picks the moment by how the statement begins; if that query is reworded,
            // the write no longer fires. write is tested before exchange, so a match before the
            // test has set it does not use up the single shot.
            if (sql.starts_with("SELECT al.id") && hook->write && !hook->fired.exchange(true)) {
                hook->write();
            }
        };
        return options;
    }
    std::shared_ptr<WriteHook> hook_;
};

TEST_F(BackupRowsOneState, AWriteCommittedMeanwhileIsNotSeen) {
    const auto track = builder_->add(TrackSpec("Kept"));
    builder_->rate(track, 6);
    // A connection of its own, so that the commit comes from outside the export. It is shared
    // because std::function needs a callable that can be copied.
    auto writer = std::make_shared<zuno::testing::SqlFile>(folder_.path() / "library.db");
    hook_->write = [writer, track] {
        // One transaction touches labels, favourites and ratings, so a section read from the newer
        // state would give itself away.
        writer->exec(
            "BEGIN IMMEDIATE; "
            "INSERT INTO labels (id, name, color, created_at) VALUES (7, 'Restored', 'red', 1); "
            "INSERT INTO label_tracks (label_id, track_id) VALUES (7, " +
            std::to_string(track) +
            "); "
            "INSERT INTO favorites (entity, entity_id, created_at) VALUES ('track', " +
            std::to_string(track) + ", 1); UPDATE ratings SET stars = 10; COMMIT");
    };
    const auto doc = exported();
    // Without this check the test would also pass if the hook never ran, since nothing would have
    // changed.
    ASSERT_TRUE(hook_->fired.load()) << "the write ran between the statements";
    EXPECT_EQ(sql_->one("SELECT COUNT(*) FROM labels"), "1") << "and it was committed";
    EXPECT_TRUE(doc.labels.empty());
    EXPECT_TRUE(doc.likes.empty());
    ASSERT_EQ(doc.ratings.size(), 1u);
    // Still the 6 from before the export; reading after the commit would give 10.
    EXPECT_EQ(doc.ratings[0].half_stars, 6);
}

}  // namespace
}  // namespace zuno::store::backup
