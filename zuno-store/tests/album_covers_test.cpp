/*
 * Runs the album cover calls of the store against a small seeded library and checks their results
 * both through the returned values and through SQL on the tables. A choice touches three places
 * that the tests compare: the album's shown cover and accent, the record of the cover itself, and
 * the record of the choice. Reading the options brings these together with a release id taken from
 * track tags or online matches. Each test starts from the rows the fixture seeds, so expected
 * values such as the creation time 5 come from there.
 */
#include <gtest/gtest.h>

#include "library_fixture.hpp"
#include "zuno/store/covers.hpp"

namespace zuno::store {
namespace {

using domain::CoverInfo;
using domain::CoverSource;

class AlbumCovers : public testing::LibraryDatabase {
  protected:
    void SetUp() override {
        LibraryDatabase::SetUp();
        // Album 10 starts with a cover that has its own row, album 20 with none. The 10 by 10 size
        // and the creation time 5 differ from what a later write would bring, so the tests can
        // tell kept columns from replaced ones.
        testing::exec(
            db(),
            "INSERT INTO artists (id, name) VALUES (1, 'A');"
            "INSERT INTO albums (id, title, album_artist_id, cover_hash, accent_color) "
            "VALUES (10, 'Ten', 1, 'old.jpg', '#111111'), (20, 'Twenty', 1, NULL, NULL);"
            "INSERT INTO covers (hash, source, width, height, accent, accent_dark, "
            "created_at) VALUES ('old.jpg', 'embedded', 10, 10, '#111111', '#222222', 5)");
    }
    std::vector<std::string> rows(const std::string& sql) { return testing::rows(db(), sql); }

    // The dark accent is present only along with the accent, so passing `std::nullopt` gives a
    // cover with neither. The 600 by 500 size differs from the seeded row's.
    static CoverInfo cover(std::string hash, std::optional<std::string> accent = "#336699") {
        CoverInfo c;
        c.hash = std::move(hash);
        c.width = 600;
        c.height = 500;
        c.accent = accent;
        c.accent_dark = accent ? std::optional<std::string>("#5599dd") : std::nullopt;
        return c;
    }
};

TEST_F(AlbumCovers, AChosenCoverIsRecordedAndShownAtOnce) {
    auto set = set_album_cover(store_, 10, cover("new.jpg"), CoverSource::User);
    ASSERT_TRUE(set) << set.error().message();
    EXPECT_EQ(*set, "new.jpg");
    EXPECT_EQ(rows("SELECT cover_hash, accent_color FROM albums WHERE id = 10"),
              std::vector<std::string>{"new.jpg|#336699"});
    EXPECT_EQ(rows("SELECT hash, source, width, height, accent, accent_dark FROM covers "
                   "WHERE hash = 'new.jpg'"),
              std::vector<std::string>{"new.jpg|user|600|500|#336699|#5599dd"});
    auto first_time = rows("SELECT set_at FROM album_cover_choice WHERE album_id = 10");
    EXPECT_EQ(rows("SELECT cover_hash, source FROM album_cover_choice WHERE album_id = 10"),
              std::vector<std::string>{"new.jpg|user"});

    // Choosing again replaces the choice; a known cover keeps its source and creation time
    // while its size and accents follow the new record.
    auto again = set_album_cover(store_, 10, cover("old.jpg", std::nullopt), CoverSource::Online);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, "old.jpg");
    EXPECT_EQ(rows("SELECT cover_hash, source FROM album_cover_choice WHERE album_id = 10"),
              std::vector<std::string>{"old.jpg|online"});
    // The cover's source and the choice's source are separate: the row stays `embedded` with time
    // 5 although the choice above says `online`, while 10 by 10 becomes 600 by 500 and both
    // accents become NULL.
    EXPECT_EQ(rows("SELECT source, width, height, accent, accent_dark, created_at FROM covers "
                   "WHERE hash = 'old.jpg'"),
              std::vector<std::string>{"embedded|600|500|NULL|NULL|5"});
    EXPECT_EQ(rows("SELECT cover_hash, accent_color FROM albums WHERE id = 10"),
              std::vector<std::string>{"old.jpg|NULL"})
        << "a grey cover leaves the album without an accent";

    // The choice goes with its album.
    testing::exec(db(), "DELETE FROM albums WHERE id = 10");
    // The second choice replaced the first, so the table held one row and must now be empty.
    EXPECT_TRUE(rows("SELECT * FROM album_cover_choice").empty());
}

TEST_F(AlbumCovers, NothingIsWrittenForScannedSourcesOrAMissingAlbum) {
    const auto before = testing::content_of(folder_ / "library.db");
    struct Case {
        const char* reason;
        std::int64_t album;
        CoverSource source;
    };
    const Case cases[] = {
        {"an embedded picture is never a choice", 10, CoverSource::Embedded},
        {"a folder picture is never a choice", 10, CoverSource::Folder},
        {"no album 99", 99, CoverSource::User},
    };
    for (const auto& c : cases) {
        auto set = set_album_cover(store_, c.album, cover("x.jpg"), c.source);
        // A refused choice is a success holding no hash, not an error, hence one check on the
        // result and another on the value inside it.
        ASSERT_TRUE(set) << c.reason;
        EXPECT_FALSE(*set) << c.reason;
        EXPECT_EQ(testing::content_of(folder_ / "library.db"), before) << c.reason;
    }
}

TEST_F(AlbumCovers, OptionsGiveTheCoverTheChoiceAndTheRelease) {
    for (int id = 1; id <= 8; ++id) {
        // Tracks 1 to 3 carry `rel-three` and 4 to 8 carry `rel-five`, so album 10 has three votes
        // against five and `rel-five` is expected.
        add_track(id, "/m/t" + std::to_string(id), "album_id, mb_release_id",
                  id <= 3 ? "10, 'rel-three'" : (id <= 8 ? "10, 'rel-five'" : "10, NULL"));
    }
    add_track(20, "/m/u1", "album_id", "20");
    // An empty release id counts as no tag, like the absent one of track 20, so album 20 has to
    // fall back on its matches.
    add_track(21, "/m/u2", "album_id, mb_release_id", "20, ''");
    // All three matches have the same confidence and differ in status and release, so the expected
    // `rel-matched` shows that the confirmed one was picked.
    testing::exec(db(),
                  "INSERT INTO online_matches (entity, local_id, mbid, confidence, status, "
                  "release_mbid) VALUES ('track', 20, 'r1', 0.9, 'confirmed', 'rel-matched'),"
                  "('track', 21, 'r2', 0.9, 'rejected', 'rel-rejected'),"
                  "('track', 21, 'r3', 0.9, 'pending', 'rel-pending')");
    ASSERT_TRUE(set_album_cover(store_, 20, cover("chosen.jpg"), CoverSource::Online));

    struct Case {
        const char* reason;
        std::int64_t album;
        // Absent stands for an album that does not exist; an existing album without a choice still
        // gives a state, with only the choice empty.
        std::optional<AlbumCoverState> expected;
    };
    const Case cases[] = {
        {"the tagged release most tracks carry", 10,
         AlbumCoverState{"old.jpg", std::nullopt, "rel-five"}},
        {"no tagged release: the accepted match's; the choice is told", 20,
         AlbumCoverState{"chosen.jpg", "online", "rel-matched"}},
        {"no album", 99, std::nullopt},
    };
    for (const auto& c : cases) {
        auto options = album_cover_options(store_, c.album);
        // The streamed text is evaluated only when the assertion fails, so `error()` is not called
        // on a result that holds a value.
        ASSERT_TRUE(options) << c.reason << ": " << options.error().debug();
        EXPECT_EQ(*options, c.expected) << c.reason;
    }

    testing::exec(db(), "DELETE FROM online_matches");
    auto bare = album_cover_options(store_, 20);
    // Checks the result and then the state inside it, since the next line dereferences both.
    ASSERT_TRUE(bare && *bare);
    EXPECT_FALSE((*bare)->release_mbid) << "neither tags nor a match: no release";

    // Kept to the end because store calls fail from here on; reading and writing then report
    // different codes.
    close_store_pools(store_);
    auto closed = album_cover_options(store_, 10);
    ASSERT_FALSE(closed);
    EXPECT_EQ(closed.error().code(), "DB_COVERS_READ_FAILED");
    auto write = set_album_cover(store_, 10, cover("y.jpg"), CoverSource::User);
    ASSERT_FALSE(write);
    EXPECT_EQ(write.error().code(), "DB_COVERS_WRITE_FAILED");
    EXPECT_EQ(write.error().message(), "database operation failed (DB_COVERS_WRITE_FAILED)");
}

}  // namespace
}  // namespace zuno::store
