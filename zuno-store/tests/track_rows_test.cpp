// Track rows: the list rows of a list of ids, the full row and its track record, and the strict
// decoding of both shapes.
#include <gtest/gtest.h>

#include <vector>

#include "library_fixture.hpp"
#include "tracks/track_row_decode.hpp"
#include "zuno/store/track_rows.hpp"

namespace zuno::store {
namespace {

using testing::exec;

// Gives the suite its own name; the database, the store, the folder and add_track used below come
// from the base.
class TrackRows : public testing::LibraryDatabase {};

// Keeps order and repeats, so comparing the result checks the sequence of the rows and not merely
// which tracks were found.
std::vector<std::int64_t> ids_of(const std::vector<TrackListRow>& rows) {
    std::vector<std::int64_t> out;
    for (const auto& r : rows)
        out.push_back(r.id);
    return out;
}

TEST(IdsJsonArray, WritesCompactArrays) {
    struct Row {
        std::vector<std::int64_t> ids;
        std::string text;
        const char* reason;
    };
    // The last row uses both ends of the 64-bit range, values that a detour through a
    // floating-point number would round.
    const std::vector<Row> rows = {
        {{}, "[]", "no ids"},
        {{42}, "[42]", "one id, no comma"},
        {{1, -2, 3}, "[1,-2,3]", "negative ids keep their sign, no spaces"},
        {{INT64_MIN, INT64_MAX}, "[-9223372036854775808,9223372036854775807]", "full width"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ids_json_array(row.ids), row.text) << row.reason;
}

TEST_F(TrackRows, IdsReadThroughJsonEachRoundTrip) {
    // The text reaches SQL as one parameter and comes back as the same ids in the same order.
    const std::vector<std::int64_t> ids = {9, -4, 9, 0, INT64_MAX};
    auto connection = testing::connect(folder_ / "library.db");
    // The key is the position in the array. Without ORDER BY, SQL promises no order, and the
    // comparison with ids depends on it.
    auto statement = connection.prepare("SELECT value FROM json_each(?1) ORDER BY key");
    ASSERT_TRUE(statement);
    ASSERT_TRUE(statement->bind(1, ids_json_array(ids)));
    std::vector<std::int64_t> back;
    // The inner value of step is true while there is a row to read and false at the end.
    while (*statement->step())
        back.push_back(*statement->int64_at(0));
    EXPECT_EQ(back, ids);
}

TEST_F(TrackRows, FollowTheOrderOfTheIds) {
    // The tracks are added in ascending id order, so the expected 7, 3, 7 can come neither from
    // table order nor from a plain IN lookup, which would also give the repeated id once.
    add_track(3, "/m/3.flac");
    add_track(5, "/m/5.flac");
    add_track(7, "/m/7.flac");
    struct Row {
        std::vector<std::int64_t> ids;
        std::vector<std::int64_t> expected;
        const char* reason;
    };
    const std::vector<Row> rows = {
        {{7, 3, 7}, {7, 3, 7}, "list order, a repeated id twice"},
        {{5, 999999}, {5}, "an id without a track gives no row and no error"},
        {{}, {}, "no ids, no statement"},
    };
    for (const auto& row : rows) {
        auto result = track_rows_by_ids(store_, row.ids);
        ASSERT_TRUE(result) << result.error().debug();
        EXPECT_EQ(ids_of(*result), row.expected) << row.reason;
    }
}

TEST_F(TrackRows, ListRowColumns) {
    // The album artist is reached in two steps: track 1 names album 1, whose album_artist_id names
    // this artist.
    exec(db(), "INSERT INTO artists (id, name) VALUES (1, 'Band')");
    exec(db(), "INSERT INTO albums (id, title, album_artist_id) VALUES (1, 'Record', 1)");
    // The extra columns and their SQL values are two parallel lists and must stay in the same
    // order.
    add_track(1, "/m/1.flac", "codec, album_id, year, track_no, genre_text, cover_hash",
              "'flac', 1, 2001, 4, 'Rock', 'c.jpg'");
    // Tracks 2 and 3 each carry one of the two causes of being unavailable, so each cause is shown
    // to be enough alone.
    add_track(2, "/m/2.mp3", "missing_since", "5");
    add_track(3, "/m/3.mp3", "root_offline", "1");
    add_track(4, "/m/4.mp3");
    // Track 4 does have a rating row, with 0 stars, and must still read as having no rating.
    exec(db(), "INSERT INTO ratings (track_id, stars, updated_at) VALUES (1, 7, 1), (4, 0, 1)");
    exec(db(), "INSERT INTO favorites (entity, entity_id, created_at) VALUES ('track', 2, 1)");

    auto result = track_rows_by_ids(store_, std::vector<std::int64_t>{1, 2, 3, 4});
    ASSERT_TRUE(result) << result.error().debug();
    // Must stop the test on failure, because the rows are indexed below; row n of the result is
    // track n + 1.
    ASSERT_EQ(result->size(), 4u);
    const auto& flac = (*result)[0];
    EXPECT_EQ(flac.title, "Title 1");
    EXPECT_EQ(flac.album, "Record");
    EXPECT_EQ(flac.album_artist, "Band");
    EXPECT_EQ(flac.year, 2001);
    EXPECT_EQ(flac.track_no, 4);
    EXPECT_EQ(flac.genre, "Rock");
    EXPECT_EQ(flac.cover_hash, "c.jpg");
    EXPECT_TRUE(flac.lossless) << "codec flac is lossless";
    EXPECT_EQ(flac.rating, 7);
    EXPECT_FALSE(flac.liked);
    EXPECT_FALSE(flac.unavailable);
    // Not set by this test: 1000 is what a track gets when add_track is given no time, just as its
    // title is "Title 1".
    EXPECT_EQ(flac.added_at_ms, 1000);

    EXPECT_TRUE((*result)[1].unavailable) << "missing file";
    EXPECT_TRUE((*result)[1].liked);
    EXPECT_TRUE((*result)[2].unavailable) << "offline root";
    EXPECT_FALSE((*result)[3].lossless) << "no codec is not lossless";
    EXPECT_FALSE((*result)[3].rating.has_value()) << "rated 0 counts as unrated";
    EXPECT_EQ((*result)[3].cover_hash, "") << "no cover is the empty text";
    EXPECT_EQ((*result)[3].album, "");
    EXPECT_FALSE((*result)[3].album_artist.has_value());
}

TEST_F(TrackRows, OutOfRangeIntegersFailTheWholeList) {
    add_track(1, "/m/1.flac");
    // SQLite stores 3000000000 without complaint, but it is above 2147483647, the largest 32-bit
    // value, so reading it back fails. Track 1 is sound, yet the call returns the error and no
    // partial list.
    add_track(2, "/m/2.flac", "year", "3000000000");
    auto result = track_rows_by_ids(store_, std::vector<std::int64_t>{1, 2});
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().code(), "DB_FIND_TRACKS_FAILED");
    EXPECT_EQ(store_error_code(result.error()), "DB_FIND_TRACKS_FAILED");
    // The underlying cause stays attached beneath the store's own error code.
    ASSERT_TRUE(result.error().source());
}

TEST_F(TrackRows, FullRowBecomesTheTrackRecord) {
    exec(db(), "INSERT INTO artists (id, name) VALUES (1, 'Band'), (2, 'A'), (3, 'B'), (4, 'F')");
    exec(db(), "INSERT INTO albums (id, title, album_artist_id) VALUES (1, 'Record', 1)");
    add_track(1, "/m/1.flac",
              "album_id, composer, genre_text, year, track_no, track_total, disc_no, disc_total, "
              "comment, duration_ms, cover_hash, mtime_ms, size_bytes, file_key, missing_since",
              "1, 'W', 'Rock', 1999, 2, 10, 1, 2, 'c', 1234, 'h.jpg', 55, 66, 'k', 1500");
    // Replaces the time add_track gave with one whose milliseconds end in zero: 1709647629120 must
    // print as .120, with all three digits.
    exec(db(), "UPDATE tracks SET added_at = 1709647629120 WHERE id = 1");
    // B at position 0, A at position 1, F only featured.
    exec(db(),
         "INSERT INTO track_artists (track_id, artist_id, role, position) VALUES "
         "(1, 2, 'main', 1), (1, 3, 'main', 0), (1, 4, 'feat', 0)");
    add_track(2, "/m/2.flac");
    exec(db(),
         "INSERT INTO track_artists (track_id, artist_id, role, position) VALUES "
         "(2, 4, 'feat', 0)");

    auto connection = testing::connect(folder_ / "library.db");
    // Goes through the three stages in turn: run the record select for one id, decode the row
    // strictly, then convert it into the track record. The decoded row is moved into the
    // conversion and is not used again.
    auto read = [&](std::int64_t id) {
        // The shared select has to end before any WHERE and call the tracks table t, because the
        // condition is appended as text.
        auto statement = connection.prepare(std::string(kTrackRecordSelect) + " WHERE t.id = ?1");
        EXPECT_TRUE(statement);
        EXPECT_TRUE(statement->bind(1, id));
        EXPECT_TRUE(*statement->step());
        auto row = tracks::track_row_from_db(*statement);
        EXPECT_TRUE(row) << row.error().text();
        return track_from_row(std::move(*row));
    };

    auto full = read(1);
    EXPECT_EQ(full.artist, "B, A") << "main credits by position; featured ones left out";
    EXPECT_EQ(full.album, "Record");
    EXPECT_EQ(full.album_artist, "Band");
    EXPECT_EQ(full.composer, "W");
    EXPECT_EQ(full.genre, "Rock");
    EXPECT_EQ(full.year, 1999);
    EXPECT_EQ(full.track_num, 2);
    EXPECT_EQ(full.track_total, 10);
    EXPECT_EQ(full.disc_num, 1);
    EXPECT_EQ(full.disc_total, 2);
    EXPECT_EQ(full.comment, "c");
    EXPECT_EQ(full.duration_ms, 1234);
    EXPECT_EQ(full.cover_hash, "h.jpg");
    EXPECT_EQ(full.mtime_ms, 55);
    EXPECT_EQ(full.size, 66);
    EXPECT_EQ(full.file_key, "k");
    // The time is optional, so its presence is asserted before it is dereferenced.
    ASSERT_TRUE(full.created_at);
    EXPECT_EQ(full.created_at->to_rfc3339(), "2024-03-05T14:07:09.120Z");
    ASSERT_TRUE(full.missing_since);
    // The stored 1500 is in milliseconds, hence one and a half seconds after the epoch.
    EXPECT_EQ(full.missing_since->to_rfc3339(), "1970-01-01T00:00:01.500Z");
    EXPECT_TRUE(full.lyrics.empty());
    EXPECT_EQ(full.lyrics_stamp, 0);
    // Compares the extras themselves, not the handle that holds them.
    EXPECT_EQ(*full.extras, domain::TrackExtras{});

    // Track 2 separates the two kinds of nothing: artist, album and cover become the empty text,
    // while album artist and missing time are absent.
    auto bare = read(2);
    EXPECT_EQ(bare.artist, "") << "only featured credits: empty, not absent";
    EXPECT_EQ(bare.album, "");
    EXPECT_FALSE(bare.album_artist.has_value());
    EXPECT_EQ(bare.cover_hash, "");
    EXPECT_FALSE(bare.missing_since.has_value());
}

TEST_F(TrackRows, DecodingIsStrict) {
    auto connection = testing::connect(folder_ / "library.db");
    struct Row {
        std::string select;
        const char* reason;
    };
    // Each select is the list-row columns of a constant row with one column spoiled.
    const std::string good =
        "1 AS id, 't' AS title, 'a' AS artist, 'b' AS album, NULL AS album_artist, NULL AS genre, "
        "{year} AS year, NULL AS track_no, NULL AS track_total, NULL AS disc_no, "
        "{duration} AS duration_ms, '' AS cover_hash, NULL AS codec, 0 AS lossless, 0 AS liked, "
        "NULL AS rating, 0 AS added_at_ms, 0 AS unavailable";
    // The numbers 6 and 10 are the lengths of the two placeholders. The second is searched for
    // after the first replacement, since the inserted year shifts its position.
    auto with = [&](std::string year, std::string duration) {
        std::string s = good;
        s.replace(s.find("{year}"), 6, year);
        s.replace(s.find("{duration}"), 10, duration);
        return "SELECT " + s;
    };
    {
        auto statement = connection.prepare(with("2147483647", "0") + ", 5 AS extra");
        ASSERT_TRUE(statement);
        ASSERT_TRUE(*statement->step());
        auto row = tracks::track_list_row_from_db(*statement);
        ASSERT_TRUE(row) << row.error().text();
        EXPECT_EQ(row->year, 2147483647) << "the largest 32-bit year and an extra column are fine";
    }

    // Wrapped to 32 bits, 3000000000 would turn into -1294967296, a plausible integer that hides
    // the damage. A NULL year is allowed, so in the fourth and fifth rows the duration alone
    // causes the refusal.
    const std::vector<Row> bad = {
        {with("3000000000", "0"), "a year above the 32-bit range is refused, not wrapped"},
        {with("-2147483649", "0"), "below the range likewise"},
        {with("'1999'", "0"), "text in an integer column"},
        {with("NULL", "NULL"), "NULL in a column that is never NULL"},
        {with("NULL", "1.5"), "a real in an integer column"},
        {"SELECT 1 AS id", "missing columns"},
    };
    for (const auto& row : bad) {
        auto statement = connection.prepare(row.select);
        ASSERT_TRUE(statement) << row.reason;
        // The SQL itself must run and give a row, so that the failure expected next can only come
        // from the decoder.
        ASSERT_TRUE(*statement->step());
        EXPECT_FALSE(tracks::track_list_row_from_db(*statement)) << row.reason;
    }
}

}  // namespace
}  // namespace zuno::store
