// The artist's MusicBrainz id and the album's release, as the store chooses them, against the
// plain statements they were first written as (kept here as the reference): on a generated
// library seeded with matches of every entity and status, empty and missing ids, upper-case
// spellings, ties, tracks with several matches, matches of tracks that are gone and credits of
// second main artists, every artist and every album (and an id of neither) must get the same
// answer, before and after the statuses change.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "statement_diff.hpp"
#include "store_test_support.hpp"
#include "zuno/store/artist_info.hpp"
#include "zuno/store/covers.hpp"
#include "zuno/testing/plain_match_choices.hpp"
#include "zuno/testing/track_library_builder.hpp"

namespace zuno::store {
namespace {

constexpr std::string_view kPlainAlbumSql =
    "SELECT al.cover_hash, (SELECT source FROM album_cover_choice WHERE album_id = al.id) FROM "
    "albums al WHERE al.id = ?1";

using Rows = std::vector<std::vector<testing::SqlValue>>;

std::optional<std::string> text_or_nothing(const testing::SqlValue& value) {
    if (value.type == SQLITE_NULL)
        return std::nullopt;
    return value.bytes;
}

std::optional<std::string> first_text(const Rows& rows) {
    if (rows.empty())
        return std::nullopt;
    return text_or_nothing(rows.front().front());
}

// What the plain statements give for one album.
std::optional<AlbumCoverState> plain_album_state(sqlite::Connection& plain, std::int64_t album) {
    const auto row = testing::typed_rows(plain, std::string(kPlainAlbumSql), {album});
    if (row.empty())
        return std::nullopt;
    return AlbumCoverState{
        .cover_hash = text_or_nothing(row.front()[0]),
        .choice_source = text_or_nothing(row.front()[1]),
        .release_mbid = first_text(
            testing::typed_rows(plain, std::string(zuno::testing::kPlainReleaseSql), {album})),
    };
}

// Matches, ids and credits of every kind the two statements look at.
void seed_matches(sqlite::Connection& db) {
    using testing::exec;
    exec(db, "BEGIN");
    // Own ids: set (some equal to a match id, some upper case), empty or none.
    exec(db,
         "UPDATE artists SET mb_artist_id = CASE id % 6 WHEN 0 THEN 'own-' || id WHEN 1 THEN '' "
         "WHEN 2 THEN 'art-' || (id % 4) WHEN 3 THEN 'OWN-' || id ELSE NULL END");
    // Tagged releases: the album's, one shared by several albums, an upper-case spelling, an
    // empty one, or none.
    exec(db,
         "UPDATE tracks SET mb_release_id = CASE id % 7 WHEN 0 THEN 'rel-' || album_id WHEN 1 "
         "THEN 'rel-' || (id % 3) WHEN 2 THEN 'REL-' || (id % 3) WHEN 3 THEN '' ELSE NULL END "
         "WHERE id % 4 = 0");
    // One match on most tracks, of every entity and status, with artist and release ids set,
    // empty, none, shared (so that counts tie) or spelt in upper case.
    exec(db,
         "INSERT INTO online_matches (entity, local_id, mbid, confidence, status, artist_mbid, "
         "release_mbid) SELECT CASE id % 17 WHEN 0 THEN 'album' WHEN 1 THEN 'artist' ELSE "
         "'track' END, id, 'rec-' || id, 0.9, CASE id % 7 WHEN 0 THEN 'pending' WHEN 1 THEN "
         "'rejected' WHEN 2 THEN 'auto' ELSE 'confirmed' END, CASE id % 10 WHEN 0 THEN NULL "
         "WHEN 1 THEN '' WHEN 2 THEN 'ART-' || (id % 3) ELSE 'art-' || (id % 4) END, CASE id % 9 "
         "WHEN 0 THEN NULL WHEN 1 THEN '' WHEN 2 THEN 'REL-' || (id % 5) ELSE 'rel-' || (id % 5) "
         "END FROM tracks WHERE id % 5 <> 4");
    // A second recording on some tracks, with other ids.
    exec(db,
         "INSERT INTO online_matches (entity, local_id, mbid, confidence, status, artist_mbid, "
         "release_mbid) SELECT 'track', id, 'alt-' || id, 0.7, CASE id % 3 WHEN 0 THEN 'auto' "
         "ELSE 'confirmed' END, 'art-' || (id % 2), 'rel-' || (id % 3) FROM tracks WHERE id % "
         "6 = 0");
    // Matches of artists and albums under the ids of tracks and of nothing at all.
    exec(db,
         "INSERT INTO online_matches (entity, local_id, mbid, confidence, status, artist_mbid, "
         "release_mbid) SELECT 'artist', id, 'a-' || id, 0.9, 'confirmed', 'art-9', 'rel-9' "
         "FROM artists");
    exec(db,
         "INSERT INTO online_matches (entity, local_id, mbid, confidence, status, artist_mbid, "
         "release_mbid) SELECT 'track', id + 1000000, 'gone-' || id, 0.9, 'confirmed', 'art-8', "
         "'rel-8' FROM tracks WHERE id % 11 = 0");
    exec(db, "COMMIT");
    // Credits and matches left behind by tracks removed without the cascade: the join on the
    // tracks leaves them out.
    exec(db, "PRAGMA foreign_keys = OFF");
    exec(db,
         "CREATE TEMP TABLE gone AS SELECT id FROM tracks WHERE id % 53 = 0; "
         "DELETE FROM tracks WHERE id IN (SELECT id FROM gone); "
         "INSERT OR IGNORE INTO track_artists (track_id, artist_id, role, position) "
         "SELECT id, id % 50 + 1, 'main', 0 FROM gone; "
         "INSERT INTO online_matches (entity, local_id, mbid, confidence, status, artist_mbid, "
         "release_mbid) SELECT 'track', id, 'left-' || id, 0.9, 'confirmed', 'art-7', 'rel-7' "
         "FROM gone");
    exec(db, "PRAGMA foreign_keys = ON");
}

void expect_same_choices(const Store& store, sqlite::Connection& plain, const char* step) {
    SCOPED_TRACE(step);
    const auto last_artist = std::stoll(testing::one(plain, "SELECT MAX(id) FROM artists"));
    int chosen = 0;
    for (std::int64_t artist = 1; artist <= last_artist + 1; ++artist) {
        const auto reference = first_text(
            testing::typed_rows(plain, std::string(zuno::testing::kPlainArtistMbidSql), {artist}));
        const auto ours = artist_info::choose_artist_mbid(store, artist);
        ASSERT_TRUE(ours) << ours.error().debug();
        EXPECT_EQ(*ours, reference) << "artist " << artist;
        chosen += reference.has_value() ? 1 : 0;
    }
    EXPECT_GT(chosen, 0) << "the seeded library gives some artists an id";

    const auto last_album = std::stoll(testing::one(plain, "SELECT MAX(id) FROM albums"));
    int released = 0;
    for (std::int64_t album = 1; album <= last_album + 1; ++album) {
        const auto reference = plain_album_state(plain, album);
        const auto ours = album_cover_options(store, album);
        ASSERT_TRUE(ours) << ours.error().debug();
        EXPECT_EQ(*ours, reference) << "album " << album;
        released += reference && reference->release_mbid ? 1 : 0;
    }
    EXPECT_GT(released, 0) << "the seeded library gives some albums a release";
}

TEST(MatchChoiceEquivalence, ArtistIdsAndReleasesAsThePlainStatements) {
    testing::TempFolder folder{"zuno-match-choice"};
    const auto path = folder / "library.db";
    std::filesystem::copy_file(
        zuno::testing::track_library_path(std::nullopt, zuno::testing::small_library_shape()),
        path);
    auto plain = testing::connect(path);
    seed_matches(plain);
    auto opened = open_store(path);
    ASSERT_TRUE(opened) << opened.error().debug();
    const Store store = opened->store;

    expect_same_choices(store, plain, "seeded");
    // Pending matches accepted, accepted ones rejected, and some albums with a chosen cover.
    testing::exec(plain,
                  "UPDATE online_matches SET status = CASE status WHEN 'pending' THEN 'auto' "
                  "WHEN 'auto' THEN 'rejected' ELSE status END WHERE local_id % 2 = 0");
    testing::exec(plain,
                  "INSERT INTO album_cover_choice (album_id, cover_hash, source, set_at) SELECT "
                  "id, 'chosen-' || id || '.jpg', CASE id % 2 WHEN 0 THEN 'online' ELSE 'user' "
                  "END, 1 FROM albums WHERE id % 9 = 0");
    expect_same_choices(store, plain, "statuses changed");
    close_store_pools(store);
}

}  // namespace
}  // namespace zuno::store
