// Which MusicBrainz id the library knows for an artist, on a real library.db.
#include "catalog/catalog_library.hpp"
#include "zuno/store/artist_info.hpp"

namespace zuno::core::artist_info {
namespace {

// In byte order kA comes before kB, and the tie case below depends on that. Both sort before kOwn.
constexpr const char* kA = "aaaaaaaa-0000-4000-8000-000000000001";
constexpr const char* kB = "bbbbbbbb-0000-4000-8000-000000000002";
constexpr const char* kOwn = "cccccccc-0000-4000-8000-000000000003";

class ArtistMbidChoice : public catalog::CatalogLibrary {
  protected:
    std::int64_t track_by(const std::string& artist) {
        return library().add(zuno::testing::TrackSpec("Song", artist));
    }
    // Writes the match row straight into the table, as a confirmed track match unless the caller
    // says otherwise. Confidence is fixed at 0.9, so no case here can be decided by it.
    void match(std::int64_t track, const std::string& artist_mbid,
               const std::string& status = "confirmed", const std::string& entity = "track") {
        // Static, so the number goes on counting across calls and tests: 'rec-1', 'rec-2' and so
        // on. No two rows share a recording id.
        static int recording = 0;
        sql().exec(
            "INSERT INTO online_matches (entity, local_id, mbid, confidence, status, artist_mbid) "
            "VALUES (" +
            zuno::testing::sql_quote(entity) + ", " + std::to_string(track) + ", 'rec-" +
            std::to_string(++recording) + "', 0.9, " + zuno::testing::sql_quote(status) + ", " +
            zuno::testing::sql_quote(artist_mbid) + ")");
    }
    // The answer has two layers: the outer one says whether the read worked, the inner one whether
    // an id was found. A failed read is reported here, because the nullopt returned for it would
    // otherwise pass in the cases that expect no id.
    std::optional<std::string> chosen(std::int64_t artist) {
        auto id = store::artist_info::choose_artist_mbid(catalog().store, artist);
        EXPECT_TRUE(id.has_value());
        return id ? *id : std::nullopt;
    }
};

// All cases run on one library, so each uses an artist name of its own; a shared name would mix
// the match counts.
TEST_F(ArtistMbidChoice, MatchIdsBeatTheOwnIdThenCountThenByteOrder) {
    const struct {
        std::function<std::int64_t()> arrange;
        std::optional<std::string> id;
        const char* reason;
    } cases[] = {
        {[&] {
             const auto t = track_by("Own");
             // The artist row must exist by now, since an UPDATE that finds no such name changes
             // nothing.
             sql().exec(std::string("UPDATE artists SET mb_artist_id = '") + kOwn +
                        "' WHERE name = 'Own'");
             match(t, kA);
             return library().artist("Own");
         },
         kA, "a match id beats the artist's own id"},
        {[&] {
             const auto id = library().artist("OwnOnly");
             sql().exec(std::string("UPDATE artists SET mb_artist_id = '") + kOwn +
                        "' WHERE name = 'OwnOnly'");
             return id;
         },
         kOwn, "the own id alone"},
        {[&] {
             // Two matches for kA against three for kB. kA would win by byte order, so kB can win
             // by its count alone.
             for (int i = 0; i < 2; ++i)
                 match(track_by("Counted"), kA);
             for (int i = 0; i < 3; ++i)
                 match(track_by("Counted"), kB);
             return library().artist("Counted");
         },
         kB, "three matches beat two"},
        {[&] {
             // The larger id goes in first, so kA cannot win merely by being the earlier row.
             match(track_by("Tied"), kB);
             match(track_by("Tied"), kA);
             return library().artist("Tied");
         },
         kA, "equal counts: the smaller id in byte order"},
        {[&] {
             const auto id = library().artist("EmptyOwn");
             sql().exec("UPDATE artists SET mb_artist_id = '' WHERE name = 'EmptyOwn'");
             return id;
         },
         std::nullopt, "an empty own id counts as none"},
        {[&] {
             const auto t = library().add(zuno::testing::TrackSpec("Duet", "Lead"));
             library().credit(t, "Second", "main", 1);
             match(t, kA);
             return library().artist("Second");
         },
         std::nullopt, "the second main artist (position 1) is ignored"},
        {[&] {
             const auto t = track_by("Pending");
             match(t, kA, "pending");
             match(t, kB, "rejected");
             return library().artist("Pending");
         },
         std::nullopt, "pending and rejected matches are ignored"},
        {[&] {
             const auto t = track_by("Albums");
             // local_id holds the number of a real track of this artist, so the entity column
             // alone keeps the row out.
             match(t, kA, "confirmed", "album");
             return library().artist("Albums");
         },
         std::nullopt, "matches of albums never count"},
        {[&] {
             const auto t = track_by("Auto");
             match(t, kA, "auto");
             // The confirmed row with an empty id sits on the same track and must not displace the
             // id of the auto row.
             match(t, "", "confirmed");
             return library().artist("Auto");
         },
         kA, "auto counts; an empty artist id does not"},
    };
    for (const auto& c : cases) {
        const auto artist = c.arrange();
        EXPECT_EQ(chosen(artist), c.id) << c.reason;
    }
}

TEST_F(ArtistMbidChoice, TheReadsToleratePartialRows) {
    const auto artist = library().artist("Jane");
    // bio_lang is left out of the columns and stays NULL. The read must give the row back with
    // that one field empty, not fail or drop the row.
    sql().exec(
        "INSERT INTO artist_profile (artist_id, mbid, mb_name, bio, photo_hash, "
        "fetched_at) VALUES (" +
        std::to_string(artist) + ", 'x', 'Jane', 'bio without lang', 'h.jpg', 5)");
    const auto row = store::artist_info::read_artist_profile(catalog().store, artist);
    // Outer layer: the read worked. Inner layer: a profile row exists. Both are asserted because
    // the lines below dereference both.
    ASSERT_TRUE(row.has_value() && row->has_value());
    EXPECT_EQ((*row)->bio, "bio without lang");
    EXPECT_EQ((*row)->bio_lang, std::nullopt);
    EXPECT_EQ((*row)->fetched_at, 5);
    EXPECT_EQ(store::artist_info::artist_exists(catalog().store, artist + 100), false);
    EXPECT_EQ(store::artist_info::artist_info_hidden(catalog().store, artist), false);
}

}  // namespace
}  // namespace zuno::core::artist_info
