// The Genres list over a real library.db: counts and covers of present tracks only, the four
// smallest distinct covers, names ordered with ASCII case ignored and otherwise by their bytes.
#include <gtest/gtest.h>

#include "track_library.hpp"
#include "zuno/store/genres_list.hpp"
#include "zuno/store/library_roots.hpp"

namespace zuno::store {
namespace {

using testing::exec;

// Tracks go in through the inherited add(), are adjusted over the plain connection db(), and are
// read back through store(), so every expectation checks what the store reads from the file.
class GenresList : public testing::TrackLibrary {
  protected:
    // Adds the track first, then sets duration and cover with an UPDATE on the returned id. Title
    // and artist are the same for every track, so only genre, album, duration, cover and presence
    // can change a genre's row.
    std::int64_t add_genre_track(const std::string& genre, const std::string& album,
                                 std::int64_t duration_ms, const char* cover = nullptr,
                                 bool missing = false, bool offline = false) {
        const auto id = add(testing::TrackSpec("Song", "Singer", album, "", std::nullopt, genre,
                                               "mp3", missing, offline));
        // A null cover pointer writes SQL NULL, while "" writes an empty text. The two Folk tracks
        // depend on that difference to show that neither form yields a hash.
        exec(db(), "UPDATE tracks SET duration_ms = " + std::to_string(duration_ms) +
                       ", cover_hash = " + (cover == nullptr ? "NULL" : quote(cover)) +
                       " WHERE id = " + std::to_string(id));
        return id;
    }
    // Throws on a store error because a helper that returns a value cannot use ASSERT macros; the
    // exception fails the test with the error's text.
    std::vector<GenreRow> genres() {
        auto rows = list_genres(store());
        if (!rows)
            throw std::runtime_error(rows.error().debug());
        return *rows;
    }
    // Expected rows look their ids up by name, so they hold whatever order the genres were
    // inserted in.
    std::int64_t genre_id(const std::string& name) {
        return std::stoll(
            builder().file().one("SELECT id FROM genres WHERE name = " + quote(name)));
    }
};

TEST_F(GenresList, AnEmptyLibraryHasNoGenres) {
    EXPECT_TRUE(genres().empty());
}

TEST_F(GenresList, CountsAndCoversOfPresentTracks) {
    const struct {
        const char* genre;
        const char* album;
        std::int64_t duration_ms;
        const char* cover;  // nullptr: NULL
        bool missing;
        bool offline;
        const char* reason;
    } tracks[] = {
        {"Jazz", "Blue", 100, "e5", false, false, "five covers: the four smallest are kept"},
        {"Jazz", "Blue", 200, "a1", false, false, "one album for two tracks"},
        {"Jazz", "Kind", 300, "d4", false, false, "a second album"},
        {"Jazz", "", 400, "b2", false, false, "no album: no album count"},
        {"Jazz", "Kind", 500, "c3", false, false, "the fourth smallest cover"},
        {"Jazz", "Lost", 600, "00", true, false, "a missing track: no count, no cover"},
        {"Jazz", "Far", 700, "01", false, true, "an offline track: no count, no cover"},
        {"Rock", "Loud", 10, "f1", false, false, "the same cover twice gives it once"},
        {"Rock", "Loud", 20, "f1", false, false, "the second track with it"},
        {"Folk", "Plain", 5, nullptr, false, false, "no cover: no hashes"},
        {"Folk", "Plain", 6, "", false, false, "an empty cover hash is none either"},
        {"Ghost", "Gone", 1, "aa", true, false, "a genre of missing tracks only has no row"},
    };
    for (const auto& t : tracks)
        add_genre_track(t.genre, t.album, t.duration_ms, t.cover, t.missing, t.offline);
    // A genre row that no track refers to must stay out of the list, just like Ghost, whose only
    // track is missing.
    exec(db(), "INSERT INTO genres (name) VALUES ('Unused')");

    // Jazz counts five present tracks, the albums Blue and Kind, and 100 + 200 + 300 + 400 + 500 =
    // 1500 ms. The absent tracks carry covers 00 and 01, which would sort first and push out c3
    // and d4 if they were counted. Names come back as Folk, Jazz, Rock although Jazz was added
    // first.
    EXPECT_EQ(genres(), (std::vector<GenreRow>{
                            {genre_id("Folk"), "Folk", 2, 1, 11, std::nullopt},
                            {genre_id("Jazz"), "Jazz", 5, 2, 1'500, "a1,b2,c3,d4"},
                            {genre_id("Rock"), "Rock", 2, 1, 30, "f1"},
                        }));
}

TEST_F(GenresList, AGenreOfMissingTracksReturnsWhenOneIsPresentAgain) {
    // Three absent tracks with distinct durations, so that each sum tells which of them were
    // counted: two missing (100 and 50 ms) and one offline (70 ms).
    const auto gone = add_genre_track("Blues", "Old", 100, "c0", true);
    add_genre_track("Blues", "Old", 50, "c1", true);
    add_genre_track("Blues", "", 70, nullptr, false, true);
    EXPECT_TRUE(genres().empty());

    exec(db(), "UPDATE tracks SET missing_since = NULL WHERE id = " + std::to_string(gone));
    EXPECT_EQ(genres(), (std::vector<GenreRow>{{genre_id("Blues"), "Blues", 1, 1, 100, "c0"}}))
        << "the present track alone";
    // Root 1 coming back adds the offline track: 100 + 70 = 170 ms. The 50 ms track stays out
    // because it is still missing, and the album count stays 1 because the returned track has no
    // album.
    ASSERT_TRUE(set_root_offline(store(), 1, false));
    EXPECT_EQ(genres(), (std::vector<GenreRow>{{genre_id("Blues"), "Blues", 2, 1, 170, "c0"}}))
        << "and the track of the root that came back";
}

TEST_F(GenresList, NamesInAsciiCaseInsensitiveThenByteOrder) {
    // Inserted out of order, so that neither the id nor the insertion gives the order.
    for (const char* name : {"gamma", "Beta", "alpha"})
        add_genre_track(name, "", 1);
    // These two start without a genre; the builder call below gives them names that differ only in
    // case.
    const auto upper = add(testing::TrackSpec("Song"));
    const auto lower = add(testing::TrackSpec("Song"));
    builder().genres_differing_in_non_ascii_case(upper, lower);

    std::vector<std::string> names;
    for (const auto& row : genres())
        names.push_back(row.genre);
    // "É" is C3 89 and "é" C3 A9: NOCASE leaves both bytes alone, so the rows stay apart and
    // sort by their bytes, after every ASCII name.
    EXPECT_EQ(names, (std::vector<std::string>{"alpha", "Beta", "gamma", "Électro", "éLECTRO"}));
}

TEST_F(GenresList, CoverHashesSplitAtCommas) {
    // A missing value and an empty text both give an empty list. In ",a1,,b2," the pieces before,
    // between and after the hashes are empty and vanish, leaving two.
    const struct {
        std::optional<std::string> joined;
        std::vector<std::string> hashes;
        const char* reason;
    } cases[] = {
        {std::nullopt, {}, "no column value: no hashes"},
        {"a1", {"a1"}, "one hash"},
        {"a1,b2,c3,d4", {"a1", "b2", "c3", "d4"}, "four hashes in order"},
        {",a1,,b2,", {"a1", "b2"}, "empty pieces are dropped"},
        {"", {}, "an empty text gives none"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(split_genre_cover_hashes(c.joined), c.hashes) << c.reason;
}

}  // namespace
}  // namespace zuno::store
