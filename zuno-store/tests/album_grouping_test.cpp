/*
 * Checks, against a real database, which album a scanned file is put in and what becomes of the
 * album rows on the way. The first four tests go through save, which asks regroup_track_album for
 * a choice and then writes the track row, so each file is grouped against what the files before it
 * left in the tables. Order therefore matters: one file creates an album that a later one may
 * join, convert or merge away. The last two tests call find_or_create_album directly, to pin how
 * titles and years are matched.
 */
#include <gtest/gtest.h>

#include "catalog/albums.hpp"
#include "catalog_fixture.hpp"

namespace zuno::store::catalog {
namespace {

struct SavedFile {
    // The defaults let a case stop after the artist, which then means no album artist tag, no
    // compilation flag and no year.
    SavedFile(std::string path_, std::string dir_, std::string album_,
              std::optional<std::string> artist_,
              std::optional<std::string> album_artist_tag_ = std::nullopt,
              bool compilation_ = false, std::optional<std::int32_t> year_ = std::nullopt)
        : path(std::move(path_))
        , dir(std::move(dir_))
        , album(std::move(album_))
        , artist(std::move(artist_))
        , album_artist_tag(std::move(album_artist_tag_))
        , compilation(compilation_)
        , year(year_) {}

    std::string path;
    std::string dir;
    std::string album;
    std::optional<std::string> artist;
    std::optional<std::string> album_artist_tag;
    bool compilation;
    std::optional<std::int32_t> year;
};

class AlbumGrouping : public testing::CatalogDatabase {
  protected:
    // Saves a file the way a scan does: group it, then write the track row with the chosen album
    // (and the album-artist link when the file has that tag).
    std::optional<AlbumChoice> save(const SavedFile& file) {
        // Filled by position, in another order than SavedFile declares its fields. The tag and the
        // artist are both optional strings, so swapping them would still compile.
        AlbumGroupingInput input{file.year,   file.album,       file.dir, file.album_artist_tag,
                                 file.artist, file.compilation, file.path};
        // Runs before the track row is written, so a new file is not yet among the tracks of its
        // folder. A rescanned path is: its row is still there with the old album, as in the last
        // grouping case.
        auto choice = regroup_track_album(db(), input, &cache_);
        EXPECT_TRUE(choice) << choice.error().text();
        // A gtest ASSERT cannot be used in a function that returns a value, so the failure is
        // recorded above and the function leaves by hand.
        if (!choice)
            return std::nullopt;
        std::optional<std::int64_t> album;
        if (*choice)
            album = (*choice)->album_id;
        // On a known path only album_id changes; the row keeps its id, and with it the artist
        // links written earlier.
        auto written = db().run(
            "INSERT INTO tracks (root_id, path, title, dir, album_id, added_at, updated_at) VALUES "
            "(1, ?1, 't', ?2, ?3, "
            "1, 1) ON CONFLICT (path) DO UPDATE SET album_id = excluded.album_id",
            file.path, file.dir, album);
        EXPECT_TRUE(written) << written.error().text();
        // Must follow the insert, since the track's id is looked up by path. The insert does not
        // store the tag, so this link is what records it for the files saved later.
        if (file.album_artist_tag && *choice) {
            auto linked = db().run(
                "INSERT OR IGNORE INTO track_artists (track_id, artist_id, role) SELECT id, ?2, "
                "'album_artist' FROM "
                "tracks WHERE path = ?1",
                file.path, (*choice)->album_artist_id);
            EXPECT_TRUE(linked);
        }
        return *choice;
    }

    // "title by artist" per album, in id order.
    std::vector<std::string> albums() {
        // Starts from the albums, not the tracks, so an album that has lost its last track is
        // still listed. Joining text to a NULL folder gives NULL, which COALESCE turns into
        // nothing.
        return testing::rows(
            db(),
            "SELECT al.title || ' by ' || a.name || COALESCE(' in ' || al.folder, '') FROM "
            "albums al JOIN artists a ON a.id = al.album_artist_id ORDER BY al.id");
    }
    std::string album_of(const std::string& path) {
        return testing::one(
            db(),
            "SELECT COALESCE(al.title || ' by ' || a.name, 'none') FROM tracks t LEFT JOIN albums "
            "al ON al.id = t.album_id LEFT JOIN artists a ON a.id = al.album_artist_id WHERE "
            "t.path = '" +
                path + "'");
    }

    NameCache cache_;
};

struct GroupingCase {
    const char* reason;
    std::vector<SavedFile> files;
    std::vector<std::string> albums;  // afterwards
};

// In the folder /m/live/, A's file creates "Live by A"; B's file, with the same title and folder,
// then leaves one album by Various Artists, not two. When A's file carries the tag "A", the album
// stays A's and B's file joins it.
TEST_F(AlbumGrouping, ChoosesTheAlbumOfEachSavedFile) {
    const GroupingCase cases[] = {
        {"an album artist tag meaning various artists",
         {{"/m/a/1.mp3", "/m/a/", "Hits", "X", "V/A"},
          {"/m/b/1.mp3", "/m/b/", "Mix", "Y", "Varios artistas"}},
         {"Hits by Various Artists", "Mix by Various Artists"}},
        {"the compilation flag without a tag, and a tag beating the flag",
         {{"/m/a/1.mp3", "/m/a/", "Hits", "X", std::nullopt, true},
          {"/m/b/1.mp3", "/m/b/", "Best", "X", "The Band", true}},
         {"Hits by Various Artists", "Best by The Band"}},
        {"two artists in one folder turn the folder album into various artists",
         {{"/m/live/1.mp3", "/m/live/", "Live", "A"}, {"/m/live/2.mp3", "/m/live/", "Live", "B"}},
         {"Live by Various Artists"}},
        {"a track with an album artist tag keeps the folder album its own",
         {{"/m/live/1.mp3", "/m/live/", "Live", "A", "A"},
          {"/m/live/2.mp3", "/m/live/", "Live", "B"}},
         {"Live by A"}},
        {"one artist in two folders is one album, found by identity",
         {{"/m/x/1.mp3", "/m/x/", "Live", "A"}, {"/m/y/1.mp3", "/m/y/", "Live", "A"}},
         {"Live by A"}},
        {"two artists in two folders are two albums",
         {{"/m/x/1.mp3", "/m/x/", "Live", "A"}, {"/m/y/1.mp3", "/m/y/", "Live", "B"}},
         {"Live by A", "Live by B"}},
        {"untitled files are one album per folder",
         {{"/m/x/1.mp3", "/m/x/", "", "A"},
          {"/m/x/2.mp3", "/m/x/", "", "B"},
          {"/m/y/1.mp3", "/m/y/", "", "A"}},
         {" by Various Artists in /m/x/", " by A in /m/y/"}},
        {"a stored various-artists name from an earlier artist text takes others in",
         {{"/m/x/1.mp3", "/m/x/", "Mix", "VA"}, {"/m/x/2.mp3", "/m/x/", "Mix", "B"}},
         {"Mix by VA"}},
        {"discs of one set are one album",
         {{"/m/x/1.mp3", "/m/x/", "Set (Disc 1)", "A"}, {"/m/x/2.mp3", "/m/x/", "Set [CD 2]", "A"}},
         {"Set by A"}},
        {"a file rescanned with a corrected artist is not a second member of its own album",
         {{"/m/solo/1.mp3", "/m/solo/", "Alone", "Typo"},
          {"/m/solo/1.mp3", "/m/solo/", "Alone", "Right"}},
         {"Alone by Typo", "Alone by Right"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        // Rows that refer to others go first: links, tracks, albums, then artists. Clearing at the
        // start of a round leaves the last case's rows in place for the check after the loop.
        testing::exec(db(),
                      "DELETE FROM track_artists; DELETE FROM tracks; DELETE FROM albums; DELETE "
                      "FROM artists");
        // The artists were just deleted, so anything remembered about them would no longer match
        // the table.
        cache_ = NameCache{};
        for (const auto& file : c.files)
            save(file);
        EXPECT_EQ(albums(), c.albums);
    }
    // Reads what the last case left, so the rescan case has to stay at the end of the table. The
    // track has moved to the corrected album, while the old one remains as an empty row.
    EXPECT_EQ(album_of("/m/solo/1.mp3"), "Alone by Right");
}

// With no artist, no tag and no flag there is nothing to name an album artist from. That is a
// successful answer without a choice, not an error, or the check in save would fail.
TEST_F(AlbumGrouping, NoAlbumArtistMeansNoAlbum) {
    auto choice = save({"/m/x/1.mp3", "/m/x/", "Title Only", std::nullopt});
    EXPECT_FALSE(choice);
    EXPECT_EQ(album_of("/m/x/1.mp3"), "none");
}

// The first file creates the album without a year, the second fills in 2001, and the third joins
// with 1999 and changes nothing.
TEST_F(AlbumGrouping, TheYearIsFilledInButNeverSeparatesOrOverwrites) {
    save({"/m/x/1.mp3", "/m/x/", "Live", "A", std::nullopt, false, std::nullopt});
    save({"/m/x/2.mp3", "/m/x/", "Live", "A", std::nullopt, false, 2001});
    save({"/m/x/3.mp3", "/m/x/", "Live", "A", std::nullopt, false, 1999});
    EXPECT_EQ(testing::rows(db(), "SELECT title, year FROM albums").size(), 1u);
    EXPECT_EQ(testing::one(db(), "SELECT year FROM albums"), "2001");
}

TEST_F(AlbumGrouping, ConvertingIntoAnExistingVariousArtistsAlbumMergesTheUsersData) {
    // Only album 10 has a like, both albums have a cover choice, and each has a label of its own,
    // so the merge has to move, to keep and to combine.
    testing::exec(db(), R"sql(
        INSERT INTO artists (id, name) VALUES (1, 'A'), (2, 'Various Artists');
        INSERT INTO albums (id, title, album_artist_id, folder) VALUES (10, '', 1, '/m/x/'), (20, '', 2, '/m/x/');
        INSERT INTO tracks (root_id, path, title, dir, album_id, added_at, updated_at)
            VALUES (1, '/m/x/1.mp3', 't', '/m/x/', 10, 1, 1);
        INSERT INTO covers (hash, source, accent, created_at) VALUES ('c10', 'user', '#101010', 1), ('c20', 'user', '#202020', 1);
        INSERT INTO favorites (entity, entity_id, created_at) VALUES ('album', 10, 555);
        INSERT INTO album_cover_choice (album_id, cover_hash, source, set_at) VALUES (10, 'c10', 'user', 1), (20, 'c20', 'user', 2);
        INSERT INTO labels (id, name, color, created_at) VALUES (1, 'mine', 'red', 1), (2, 'theirs', 'blue', 1);
        INSERT INTO label_albums (label_id, album_id) VALUES (1, 10), (2, 20);
    )sql");
    // The untitled album 10 of A and the untitled album 20 of Various Artists share the folder;
    // a file of B there finds 10 first and converts it, which merges it into 20.
    auto choice = save({"/m/x/2.mp3", "/m/x/", "", "B"});
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->album_id, 20);
    EXPECT_EQ(testing::one(db(), "SELECT count(*) FROM albums WHERE id = 10"), "0");
    EXPECT_EQ(testing::one(db(), "SELECT group_concat(album_id) FROM tracks"), "20,20");
    EXPECT_EQ(testing::one(db(), "SELECT entity_id || ':' || created_at FROM favorites"), "20:555");
    EXPECT_EQ(testing::one(db(), "SELECT cover_hash FROM album_cover_choice WHERE album_id = 20"),
              "c20")
        << "the target's own choice stays";
    // The insert above set neither column, so both values come from the call: the kept choice's
    // hash and that cover's accent.
    EXPECT_EQ(testing::one(db(), "SELECT cover_hash || accent_color FROM albums WHERE id = 20"),
              "c20#202020");
    EXPECT_EQ(testing::one(db(),
                           "SELECT group_concat(label_id) FROM (SELECT label_id FROM label_albums "
                           "WHERE album_id = 20 ORDER BY 1)"),
              "1,2");
}

// NOCASE folds ASCII letters only, so "ÉTÉ" needs the lowercase comparison to find "Été". Full
// case folding would turn ß into ss and make "STRASSE" equal to "Straße"; lowercasing gives
// "strasse" and "straße", which differ.
TEST_F(AlbumGrouping, FindOrCreateComparesTitlesWithoutCaseButWithoutFolding) {
    auto artist = intern_artist(db(), "A");
    ASSERT_TRUE(artist);
    auto live = find_or_create_album(db(), "Live at Home", *artist, std::nullopt, std::nullopt);
    auto summer = find_or_create_album(db(), "Été", *artist, std::nullopt, std::nullopt);
    auto street = find_or_create_album(db(), "Straße", *artist, std::nullopt, std::nullopt);
    ASSERT_TRUE(live && summer && street);
    struct Case {
        const char* reason;
        const char* title;
        std::optional<std::int64_t> same_as;
    };
    const Case cases[] = {
        {"ASCII case through NOCASE", "live at home", *live},
        {"non-ASCII case through the lowercase mapping", "ÉTÉ", *summer},
        {"no folding of the sharp s", "STRASSE", std::nullopt},
    };
    for (const auto& c : cases) {
        auto id = find_or_create_album(db(), c.title, *artist, std::nullopt, std::nullopt);
        ASSERT_TRUE(id);
        if (c.same_as) {
            EXPECT_EQ(*id, *c.same_as) << c.reason;
        } else {
            EXPECT_NE(*id, *street) << c.reason;
        }
    }
}

// The lookup for 2001 takes album 1, which has no year, although album 2 carries exactly that
// year. Filling it in would leave two albums of one title, artist and year, so the call succeeds
// and album 1 stays undated.
TEST_F(AlbumGrouping, AYearThatWouldCollideWithAnotherAlbumIsNotWritten) {
    testing::exec(db(), R"sql(
        INSERT INTO artists (id, name) VALUES (1, 'A');
        INSERT INTO albums (id, title, album_artist_id, year) VALUES (1, 'Live', 1, NULL), (2, 'Live', 1, 2001);
    )sql");
    auto id = find_or_create_album(db(), "Live", 1, 2001, std::nullopt);
    ASSERT_TRUE(id);
    EXPECT_EQ(*id, 1);
    EXPECT_EQ(testing::one(db(), "SELECT COALESCE(year, 'null') FROM albums WHERE id = 1"), "null");
}

}  // namespace
}  // namespace zuno::store::catalog
