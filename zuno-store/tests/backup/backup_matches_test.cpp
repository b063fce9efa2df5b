// Matching a backup's references against a real library.db: the order of the track rules (file
// key with the same path preferred, exact path, tags within 2,000 ms with the smallest
// difference and the lower id), the album rule with its years, the artist keys, an empty
// library, and a failing read that gives no partial answer.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "zuno/store/backup/backup_matches.hpp"
#include "zuno/testing/sql_file.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::store::backup {
namespace {

// Makes an SQL literal by doubling single quotes: O'Neil becomes 'O''Neil'. Nothing else needs
// escaping in SQLite, where a backslash is an ordinary character.
std::string sql_text(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    return out + "'";
}

// A real store on a temporary library.db, with a plain SQL handle on the same file. Rows go in
// through the plain handle, so a test decides ids and texts itself, while the matching reads them
// through the store.
class MatchLibrary {
  public:
    // The store opens first because the insert below needs its tables. A failure throws, since
    // gtest's fatal assertions return from the function and can't be used in a constructor.
    // Options, fault hooks included, have to be complete before this call.
    explicit MatchLibrary(OpenOptions options = {}) {
        auto opened = open_store(folder_.path() / "library.db", options);
        if (!opened)
            throw std::runtime_error(opened.error().debug());
        store_ = opened->store;
        sql_.emplace(folder_.path() / "library.db");
        // track() writes root_id 1 in each row, so this root has to exist first.
        sql_->exec("INSERT INTO library_roots (id, path, added_at) VALUES (1, '/m', 1)");
    }
    // Closes the plain handle, then the store's pools. The members are destroyed after this body,
    // so both are shut before the folder goes.
    ~MatchLibrary() {
        sql_.reset();
        close_store_pools(store_);
    }
    // A copy would close the same pools a second time.
    MatchLibrary(const MatchLibrary&) = delete;
    MatchLibrary& operator=(const MatchLibrary&) = delete;

    // A track row with exactly these texts (the credit and album texts as the list shows them).
    void track(std::int64_t id, const std::string& path, std::optional<std::string> file_key,
               const std::string& title, const std::string& artists, const std::string& album,
               std::int64_t duration_ms) {
        // A missing key is written as NULL and an empty one as '', two different cases that the
        // tests rely on.
        sql_->exec(
            "INSERT INTO tracks (id, root_id, path, file_key, title, duration_ms, added_at,"
            " updated_at) VALUES (" +
            std::to_string(id) + ", 1, " + sql_text(path) + ", " +
            (file_key ? sql_text(*file_key) : "NULL") + ", " + sql_text(title) + ", " +
            std::to_string(duration_ms) + ", 1, 1)");
        // Runs after the insert, so these two columns end up with the given texts whatever the
        // insert left in them.
        sql_->exec("UPDATE tracks SET artist_text = " + sql_text(artists) +
                   ", album_title = " + sql_text(album) + " WHERE id = " + std::to_string(id));
    }
    void artist(std::int64_t id, const std::string& name) {
        sql_->exec("INSERT INTO artists (id, name) VALUES (" + std::to_string(id) + ", " +
                   sql_text(name) + ")");
    }
    // The artist row has to be there already: matching goes by the album artist's name, which this
    // row holds only as an id.
    void album(std::int64_t id, const std::string& title, std::int64_t artist_id,
               std::optional<std::int64_t> year) {
        sql_->exec("INSERT INTO albums (id, title, album_artist_id, year) VALUES (" +
                   std::to_string(id) + ", " + sql_text(title) + ", " + std::to_string(artist_id) +
                   ", " + (year ? std::to_string(*year) : "NULL") + ")");
    }
    zuno::testing::SqlFile& sql() { return *sql_; }
    const Store& store() const { return store_; }

  private:
    // Declared first and so destroyed last, after what has files open in it.
    zuno::testing::TempFolder folder_;
    Store store_;
    // Optional so that it can be opened after the store in the constructor and closed before the
    // pools in the destructor.
    std::optional<zuno::testing::SqlFile> sql_;
};

TrackRef ref(std::optional<std::string> file_key, std::string path, std::string title,
             std::string artists, std::string album, std::int64_t duration_ms) {
    return TrackRef{std::move(file_key), std::move(path),  std::move(title),
                    std::move(artists),  std::move(album), duration_ms};
}

// Puts the id and the rule in one text, such as "21 by key", so a right track found by the wrong
// rule also fails, and the message shows both.
std::string describe(const std::optional<TrackMatch>& match) {
    if (!match)
        return "none";
    const char* by = match->by == MatchedBy::FileKey ? "key"
                     : match->by == MatchedBy::Path  ? "path"
                                                     : "tags";
    return std::to_string(match->track_id) + " by " + by;
}

TEST(BackupMatches, EachTrackReferenceTakesTheFirstRuleThatApplies) {
    MatchLibrary library;
    // Tracks 20 and 21 differ in nothing but id and path, so the path alone can choose between
    // them.
    library.track(20, "/m/a/song.flac", "K", "Song", "Ann", "First", 200'000);
    library.track(21, "/m/b/song.flac", "K", "Song", "Ann", "First", 200'000);
    library.track(22, "/m/c/empty-key.flac", "", "Keyless", "Ann", "First", 1);
    library.track(30, "/m/Case/Song.flac", std::nullopt, "Lonely Road", "Ann & Bo", "First Light",
                  180'000);
    // Reached from 178,000 to 182,000 ms, both ends included.
    library.track(40, "/m/dur.flac", std::nullopt, "Dur", "D", "DA", 180'000);
    // Both are 500 ms from a reference of 200,000. The higher id is inserted first, so taking the
    // first row written would give 9 where 4 is expected.
    library.track(9, "/m/tie9.flac", std::nullopt, "Tie", "X", "Y", 199'500);
    library.track(4, "/m/tie4.flac", std::nullopt, "Tie", "X", "Y", 200'500);
    // Against 200,000 this one is 1,900 ms off and track 7 is 100 ms off. The lower id belongs to
    // the worse match, which shows that the difference is compared before the id.
    library.track(2, "/m/near2.flac", std::nullopt, "Near", "X", "Y", 201'900);
    library.track(7, "/m/near7.flac", std::nullopt, "Near", "X", "Y", 200'100);
    // A reference duration of 0 gets no special treatment: 1,500 lies within 2,000 of it and the
    // 2,001 of the next track doesn't.
    library.track(50, "/m/short.flac", std::nullopt, "Short", "S", "", 1'500);
    library.track(52, "/m/zero.flac", std::nullopt, "Zero", "S", "", 2'001);
    // Its title is blank and its other texts and duration equal those of the white-space reference
    // below. Without a rule against blank titles the two would match.
    library.track(60, "/m/untitled.flac", std::nullopt, " ", "", "", 0);

    struct Case {
        const char* why;
        TrackRef reference;
        std::string expected;
    };
    // The tag cases use paths no track has, so the path rule can't answer for them. The row with
    // mixed case and extra spaces shows how tags are compared: "  lonely   ROAD " equals "Lonely
    // Road" once case is ignored, the ends are trimmed and runs of spaces count as one.
    const Case cases[] = {
        {"two copies with one key: the one at the reference's path",
         ref("K", "/m/b/song.flac", "", "", "", 0), "21 by key"},
        {"two copies with one key, a path of neither: the lower id",
         ref("K", "/elsewhere/song.flac", "", "", "", 0), "20 by key"},
        {"a key of no track goes on to the path", ref("ZZ", "/m/Case/Song.flac", "", "", "", 0),
         "30 by path"},
        {"an empty key in the library is no key", ref("", "/nowhere", "Keyless", "Ann", "First", 1),
         "22 by tags"},
        {"the path byte for byte", ref(std::nullopt, "/m/Case/Song.flac", "", "", "", 0),
         "30 by path"},
        {"a path in other case is no path match, but the tags are",
         ref(std::nullopt, "/m/case/song.flac", "  lonely   ROAD ", "ann  &  bo", " first light",
             180'000),
         "30 by tags"},
        {"a path in other case with other tags",
         ref(std::nullopt, "/m/case/song.flac", "Other", "Ann & Bo", "First Light", 180'000),
         "none"},
        {"2,000 ms longer matches", ref(std::nullopt, "/x", "Dur", "D", "DA", 182'000),
         "40 by tags"},
        {"2,001 ms longer does not", ref(std::nullopt, "/x", "Dur", "D", "DA", 182'001), "none"},
        {"2,000 ms shorter matches", ref(std::nullopt, "/x", "Dur", "D", "DA", 178'000),
         "40 by tags"},
        {"500 ms either side: the lower id", ref(std::nullopt, "/x", "Tie", "X", "Y", 200'000),
         "4 by tags"},
        {"1,900 and 100 ms off: the nearer", ref(std::nullopt, "/x", "Near", "X", "Y", 200'000),
         "7 by tags"},
        {"durationMs 0 reaches a track of 1,500 ms", ref(std::nullopt, "/x", "Short", "S", "", 0),
         "50 by tags"},
        {"durationMs 0 does not reach 2,001 ms", ref(std::nullopt, "/x", "Zero", "S", "", 0),
         "none"},
        {"a white-space title matches nothing", ref(std::nullopt, "/x", " \t ", "", "", 0), "none"},
        {"other artists", ref(std::nullopt, "/x", "Dur", "E", "DA", 180'000), "none"},
    };
    BackupDoc doc;
    for (const auto& c : cases)
        doc.tracks.push_back(c.reference);
    auto matches = build_backup_matches(library.store(), doc);
    ASSERT_TRUE(matches) << matches.error().debug();
    // Results line up with the references by position, with an empty entry for one that matched
    // nothing. The loop below indexes both lists and depends on equal sizes.
    ASSERT_EQ(matches->tracks.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(describe(matches->tracks[i]), cases[i].expected) << cases[i].why;
    // Tells milliseconds from seconds: a present-day time in seconds is about a thousand times too
    // small to pass.
    EXPECT_GT(matches->matched_at_ms, 1'600'000'000'000);
}

TEST(BackupMatches, AlbumsMatchByTitleAndAlbumArtistThenYearAndArtistsByTheirKey) {
    MatchLibrary library;
    library.artist(100, "Album Artist");
    // The later year has the lower id. A reference without a year takes 5 by id, while one from
    // 1999 has to pass over it to reach 9.
    library.album(5, "Dated", 100, 2001);
    library.album(9, "Dated", 100, 1999);
    // A missing year agrees with any year. For a reference of 1999 both 15 and 19 qualify and the
    // lower id wins, even though 19 has the very same year.
    library.album(15, "Undated", 100, std::nullopt);
    library.album(19, "Undated", 100, 1999);
    // Both names give one key once case and spacing are evened out. The lower id, 3, is inserted
    // second, so insertion order can't produce the expected answer.
    library.artist(12, "The  Band");
    library.artist(3, "the band");
    // An album whose album artist is gone, as rows written with the checks off can leave it.
    library.artist(200, "Ghost");
    library.album(25, "Orphan", 200, std::nullopt);
    // With the checks on, the album's reference would stand in the way of deleting the artist.
    // SQLite keeps this setting per connection, so the store's own connections are not affected.
    library.sql().exec("PRAGMA foreign_keys = OFF");
    library.sql().exec("DELETE FROM artists WHERE id = 200");
    library.sql().exec("PRAGMA foreign_keys = ON");

    struct Case {
        const char* why;
        AlbumRef reference;
        std::optional<std::int64_t> expected;
    };
    const Case cases[] = {
        {"1999 against 2001 and 1999", {"Dated", "Album Artist", 1999}, 9},
        {"no year against 2001 and 1999", {"Dated", "Album Artist", std::nullopt}, 5},
        {"1999 against none and 1999", {"Undated", "Album Artist", 1999}, 15},
        {"no year against none and 1999", {"Undated", "Album Artist", std::nullopt}, 15},
        {"a year no album has", {"Dated", "Album Artist", 1990}, std::nullopt},
        {"keys in other case and spacing", {" dated ", "ALBUM   artist", 2001}, 5},
        {"another album artist", {"Dated", "Somebody", std::nullopt}, std::nullopt},
        {"an album without album artist", {"Orphan", "Ghost", std::nullopt}, std::nullopt},
        {"an album without album artist, by an empty name",
         {"Orphan", "", std::nullopt},
         std::nullopt},
    };
    BackupDoc doc;
    for (const auto& c : cases)
        doc.albums.push_back(c.reference);
    auto matches = build_backup_matches(library.store(), doc);
    ASSERT_TRUE(matches) << matches.error().debug();
    ASSERT_EQ(matches->albums.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(matches->albums[i], cases[i].expected) << cases[i].why;
    // The albums alone, as the restore matches them again after its overrides.
    {
        // The inner block returns the writer at its end. The function works on the leased
        // connection, which the two dereferences reach: one for the result, one for the lease.
        auto lease = library.store().writer->acquire();
        ASSERT_TRUE(lease);
        auto albums = match_backup_albums(**lease, doc);
        ASSERT_TRUE(albums) << albums.error().debug();
        EXPECT_EQ(*albums, matches->albums);
    }

    EXPECT_EQ(find_artist_by_name_key(matches->artists, "THE BAND"), 3);
    // Even the exact spelling of artist 12 gives 3, because the lookup compares keys and not the
    // stored names.
    EXPECT_EQ(find_artist_by_name_key(matches->artists, "The  Band"), 3);
    EXPECT_EQ(find_artist_by_name_key(matches->artists, "album artist"), 100);
    // The row was deleted before the matching read the artists, so the name is unknown although an
    // album still carries its id.
    EXPECT_EQ(find_artist_by_name_key(matches->artists, "Ghost"), std::nullopt);
}

// Each reference still gets its own empty entry: the expected lists hold one nullopt, not zero
// elements.
TEST(BackupMatches, AnEmptyLibraryMatchesNothingAndSucceeds) {
    MatchLibrary library;
    BackupDoc doc;
    doc.tracks = {ref("K", "/m/a.flac", "Song", "Ann", "First", 1)};
    doc.albums = {AlbumRef{"First", "Ann", std::nullopt}};
    auto matches = build_backup_matches(library.store(), doc);
    ASSERT_TRUE(matches) << matches.error().debug();
    EXPECT_EQ(matches->tracks, (std::vector<std::optional<TrackMatch>>{std::nullopt}));
    EXPECT_EQ(matches->albums, (std::vector<std::optional<std::int64_t>>{std::nullopt}));
    EXPECT_TRUE(matches->artists.empty());
}

TEST(BackupMatches, AFailedReadIsTheBackupReadErrorWithNothingPartial) {
    // Each text is a piece of one of the three reads, for tracks, albums and artists, so each
    // round fails a different one. These must stay in step with the SQL: if a piece no longer
    // occurs there, the fault doesn't fire and the round fails at ASSERT_FALSE.
    for (const std::string table :
         {"FROM tracks ORDER BY id", "ORDER BY al.id", "FROM artists ORDER BY id"}) {
        OpenOptions options;
        // Captures the text by value, so the hook owns its copy. Returning true makes the matching
        // statement fail.
        options.hooks.statement_fault = [table](std::string_view sql) {
            return sql.find(table) != std::string_view::npos;
        };
        MatchLibrary library(options);
        library.track(1, "/m/a.flac", "K", "Song", "Ann", "First", 1);
        BackupDoc doc;
        // This reference would match by key, so when a later read fails there is a found track
        // that must not be handed out. The document has no albums or artists, yet their reads are
        // expected to fail too: skipping a read because its list is empty would break this test.
        doc.tracks = {ref("K", "/m/a.flac", "", "", "", 0)};
        auto matches = build_backup_matches(library.store(), doc);
        ASSERT_FALSE(matches) << table;
        EXPECT_EQ(store_error_code(matches.error()), "DB_BACKUP_READ_FAILED") << table;
        // The albums alone read only the albums.
        auto lease = library.store().writer->acquire();
        ASSERT_TRUE(lease);
        auto albums = match_backup_albums(**lease, doc);
        // The same fault hook is still active here, so just the round aimed at the album query may
        // fail. In the other two the call succeeds, which shows that it reads neither tracks nor
        // the artist list.
        if (table == "ORDER BY al.id") {
            ASSERT_FALSE(albums);
            EXPECT_EQ(store_error_code(albums.error()), "DB_BACKUP_READ_FAILED");
        } else {
            EXPECT_TRUE(albums) << table;
        }
    }
}

}  // namespace
}  // namespace zuno::store::backup
