// The reads of an artist's page against their statements as first written (kept in
// literal_artist_page_queries.hpp): for every artist of a generated library with songs gone,
// offline and without an album, featured credits, plays with equal counts and likes, each read
// through the store (with its catalogue index current, and without one) must give the literal
// statement's rows, in its order, for every limit the page and the tests use.
#include <algorithm>
#include <cctype>
#include <set>

#include <gtest/gtest.h>

#include "artists/artist_row_decode.hpp"
#include "lib/sqlite/rows.hpp"
#include "store_test_support.hpp"
#include "tracks/track_row_decode.hpp"
#include "zuno/store/artist_store.hpp"
#include "zuno/store/catalog_index.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/literal_artist_page_queries.hpp"
#include "zuno/testing/track_library_builder.hpp"

namespace zuno::store {
namespace {

namespace literal = zuno::testing::literal_artist_page;

template <class T>
T must(std::expected<T, sqlite::Error> value, const std::string& what) {
    if (!value)
        throw std::runtime_error(what + ": " + value.error().text());
    return std::move(*value);
}

template <class T>
T must(std::expected<T, StoreError> value, const std::string& what) {
    if (!value)
        throw std::runtime_error(what + ": " + value.error().debug());
    return std::move(*value);
}

// The name of the artist with the most main credits (its songs are read in slices).
std::string most_credited_artist(sqlite::Connection& db) {
    return testing::one(
        db,
        "SELECT ar.name FROM track_artists ta JOIN artists ar ON ar.id = ta.artist_id WHERE "
        "ta.role = 'main' GROUP BY ar.id ORDER BY COUNT(*) DESC, ar.id LIMIT 1");
}

Store open_at(const std::filesystem::path& path) {
    auto opened = open_store(path);
    if (!opened)
        throw std::runtime_error(opened.error().debug());
    return opened->store;
}

// What the generator leaves out: songs gone, offline or without an album, albums whose album
// artist is another than their songs' (so that many artists appear on others' albums), play
// counts and last plays made equal, and songs of one album with the same disc, number and title,
// so that the ties fall by the later keys (the songs by name by the order they are read in).
void vary_library(sqlite::Connection& db) {
    testing::exec(db, "UPDATE tracks SET missing_since = 5 WHERE id % 23 = 0");
    testing::exec(db, "UPDATE tracks SET root_offline = 1 WHERE id % 31 = 0");
    testing::exec(db, "UPDATE tracks SET album_id = NULL WHERE id % 37 = 0");
    testing::exec(db,
                  "UPDATE OR IGNORE albums SET album_artist_id = 1 + (album_artist_id * 7) % "
                  "(SELECT MAX(id) FROM artists) WHERE id % 6 = 0");
    testing::exec(db,
                  "UPDATE track_play_stats SET play_count = 1 + play_count % 3, last_played_at "
                  "= CASE WHEN track_id % 4 = 0 THEN NULL ELSE 1000 + track_id % 2 END");
    testing::exec(db,
                  "INSERT OR IGNORE INTO favorites (entity, entity_id, created_at) SELECT "
                  "'artist', id, 1 FROM artists WHERE id % 4 = 0");
    testing::exec(db,
                  "UPDATE tracks SET title = 'Same Title', disc_no = 1, track_no = 1 WHERE id % "
                  "13 = 0");
}

// Holds every connection of the side reader pool, so that a spread read reads on its first
// connection alone.
std::vector<ReaderPool::Lease> hold_side_connections(const Store& store) {
    std::vector<ReaderPool::Lease> held;
    while (auto taken = store.side_reader->try_acquire())
        held.push_back(std::move(*taken));
    return held;
}

struct Library {
    testing::TempFolder folder{"zuno-artist-page-reads"};
    std::filesystem::path path = folder / "library.db";
    Library() {
        std::filesystem::copy_file(
            zuno::testing::track_library_path(std::nullopt, zuno::testing::small_library_shape()),
            path);
        auto db = testing::connect(path);
        vary_library(db);
    }
};

void expect_literal_answers(const Store& store, sqlite::Connection& db, std::int64_t artist,
                            const std::string& path) {
    const auto what = path + ", artist " + std::to_string(artist);
    EXPECT_EQ(
        must(artist_row_by_id(store, artist), what),
        must(sqlite::optional_row(db, literal::kRow, &artists::artist_row_from_db, artist), what))
        << what;
    const auto [liked, plays] =
        must(sqlite::one_row(db, literal::kLikeAndPlays, "no row",
                             sqlite::columns<std::int64_t, std::int64_t>(), artist),
             what);
    const auto like = must(artist_like_and_plays(store, artist), what);
    EXPECT_EQ(like.liked, liked != 0) << what;
    EXPECT_EQ(like.play_count, plays) << what;

    for (const std::int64_t limit : {1, 3, 10}) {
        const auto want =
            must(sqlite::collect_rows(db, literal::top_tracks(),
                                      &artists::artist_top_track_row_from_db, artist, limit),
                 what);
        EXPECT_EQ(must(artist_top_tracks(store, artist, limit), what), want)
            << what << ", top " << limit;
    }
    for (const std::int64_t limit : {1, 7, 10'001}) {
        const auto want = must(sqlite::collect_rows(db, literal::kOrderedTrackIds,
                                                    sqlite::column<std::int64_t>(0), artist, limit),
                               what);
        EXPECT_EQ(must(artist_track_ids(store, artist, limit), what), want)
            << what << ", ids " << limit;
    }
    const auto albums = [&](const std::string& sql) {
        return must(sqlite::with_statement(db, sql, &artists::collect_album_rows, artist), what);
    };
    EXPECT_EQ(must(artist_albums(store, artist), what), albums(literal::albums())) << what;
    EXPECT_EQ(must(artist_appears_on(store, artist), what), albums(literal::kAppearsOn)) << what;

    // The whole page over one state, as the page asks for it.
    const auto page = must(artist_page_reads(store, artist, 10, 10'001), what);
    const auto row =
        must(sqlite::optional_row(db, literal::kRow, &artists::artist_row_from_db, artist), what);
    EXPECT_EQ(page.row, row) << what;
    if (!row)
        return;
    EXPECT_EQ(page.like.liked, liked != 0) << what;
    EXPECT_EQ(page.like.play_count, plays) << what;
    EXPECT_EQ(page.top_tracks, must(sqlite::collect_rows(db, literal::top_tracks(),
                                                         &artists::artist_top_track_row_from_db,
                                                         artist, std::int64_t{10}),
                                    what))
        << what;
    EXPECT_EQ(page.albums, albums(literal::albums())) << what;
    EXPECT_EQ(page.appears_on, albums(literal::kAppearsOn)) << what;
    EXPECT_EQ(page.track_ids, must(sqlite::collect_rows(db, literal::kOrderedTrackIds,
                                                        sqlite::column<std::int64_t>(0), artist,
                                                        std::int64_t{10'001}),
                                   what))
        << what;
}

TEST(ArtistPageReads, AnswerAsTheLiteralStatements) {
    const Library library;
    auto db = testing::connect(library.path);
    const Store plain = open_at(library.path);
    const Store indexed = open_at(library.path);
    start_catalog_index(indexed);
    ASSERT_TRUE(indexed.index->wait_until_current(std::chrono::seconds(30)));

    const auto last = std::stoll(testing::one(db, "SELECT MAX(id) FROM artists"));
    ASSERT_GT(std::stoll(testing::one(db,
                                      "SELECT COUNT(*) FROM albums al JOIN track_artists ta ON "
                                      "ta.role IN ('main', 'feat') JOIN tracks t ON t.id = "
                                      "ta.track_id AND t.album_id = al.id WHERE "
                                      "al.album_artist_id <> ta.artist_id")),
              0)
        << "some artists appear on other artists' albums";
    for (std::int64_t artist = 0; artist <= last + 1; ++artist) {
        expect_literal_answers(plain, db, artist, "statements");
        expect_literal_answers(indexed, db, artist, "index");
    }
    {
        // No side connection free: the page reads on one connection, to the same answers.
        const auto held = hold_side_connections(plain);
        for (std::int64_t artist = 1; artist <= last; artist += 17)
            expect_literal_answers(plain, db, artist, "statements, one connection");
    }
    EXPECT_NE(indexed.index->current(), nullptr) << "nothing was written, so the index answered";
    close_store_pools(plain);
    close_store_pools(indexed);
}

// The artist detail's songs by name, found from the artist's credits, against the statement that
// tests every present track: every artist's name as stored and with its letters' case changed
// (names compare without ASCII case), and a name no artist has.
TEST(ArtistPageReads, SongsByNameAnswerAsTheLiteralStatement) {
    const Library library;
    auto db = testing::connect(library.path);
    const Store plain = open_at(library.path);
    auto names = must(sqlite::collect_rows(db, "SELECT name FROM artists ORDER BY id",
                                           sqlite::column<std::string>(0)),
                      "names");
    ASSERT_GT(names.size(), 10U);
    const std::size_t stored = names.size();
    for (std::size_t i = 0; i < stored; i += 7) {
        std::string changed = names[i];
        for (char& c : changed)
            c = static_cast<char>(std::islower(static_cast<unsigned char>(c))
                                      ? std::toupper(static_cast<unsigned char>(c))
                                      : std::tolower(static_cast<unsigned char>(c)));
        names.push_back(std::move(changed));
    }
    names.emplace_back("no artist of this name");
    std::size_t songs = 0;
    std::size_t most = 0;
    for (const auto& name : names) {
        const auto want = must(sqlite::collect_rows(db, literal::tracks_by_name_ordered(),
                                                    &tracks::track_row_from_db, name),
                               name);
        EXPECT_EQ(must(artist_tracks_ordered(plain, name), name), want) << name;
        songs += want.size();
        most = std::max(most, want.size());
    }
    EXPECT_GT(songs, stored) << "the names found songs";
    EXPECT_GT(most, 200U) << "some name's songs are read in slices side by side";
    EXPECT_GT(std::stoll(testing::one(db,
                                      "SELECT COUNT(*) FROM (SELECT 1 FROM tracks WHERE "
                                      "missing_since IS NULL AND root_offline = 0 GROUP BY "
                                      "album_id, year, disc_no, track_no, title HAVING "
                                      "COUNT(*) > 1)")),
              0)
        << "some songs tie on every key of the order";

    {
        // No side connection free: the slices are read on one connection, to the same answers.
        const auto held = hold_side_connections(plain);
        for (std::size_t i = 0; i < stored; ++i) {
            const auto want = must(sqlite::collect_rows(db, literal::tracks_by_name_ordered(),
                                                        &tracks::track_row_from_db, names[i]),
                                   names[i]);
            EXPECT_EQ(must(artist_tracks_ordered(plain, names[i]), names[i]), want)
                << names[i] << ", one connection";
        }
    }
    close_store_pools(plain);
}

// A song's artists are its main credits' names joined in credit position and then artist id
// order, whatever order the credits were written in: ties on the position, a position that puts
// a later artist first, a credit of an artist named by the empty text (a value of its own between
// separators) and credits of other roles, on songs of the artist with the most songs (read in
// slices) and on a song of its own.
TEST(ArtistPageReads, SongsByNameJoinTheirCreditsInTheirOrder) {
    const Library library;
    auto db = testing::connect(library.path);
    const std::string most = most_credited_artist(db);
    testing::exec(db,
                  "INSERT INTO artists (name) VALUES ('Zed Later'), (''), ('Tie Low'), "
                  "('Tie High'), ('Only Feat')");
    // The most credited artist's present songs with the lowest ids, in turn.
    const auto songs = must(
        sqlite::collect_rows(
            db,
            "SELECT t.id FROM tracks t JOIN track_artists ta ON ta.track_id = t.id JOIN artists "
            "ar ON ar.id = ta.artist_id WHERE ta.role = 'main' AND ar.name = ?1 AND "
            "t.missing_since IS NULL AND t.root_offline = 0 ORDER BY t.id LIMIT 4",
            sqlite::column<std::int64_t>(0), most),
        "songs");
    ASSERT_EQ(songs.size(), 4U);
    const auto credit = [&](std::int64_t track, const std::string& name, const std::string& role,
                            std::int64_t position) {
        auto added = sqlite::with_statement(
            db,
            "INSERT OR REPLACE INTO track_artists (track_id, artist_id, role, position) SELECT "
            "?1, id, ?3, ?4 FROM artists WHERE name = ?2",
            [](sqlite::Statement& statement) { return statement.step(); }, track, name, role,
            position);
        if (!added)
            throw std::runtime_error(added.error().text());
    };
    // Its own credit moved after two others of one position, the later artist first.
    testing::exec(db, "UPDATE track_artists SET position = 5 WHERE track_id = " +
                          std::to_string(songs[0]) + " AND role = 'main'");
    credit(songs[0], "Tie High", "main", 1);
    credit(songs[0], "Tie Low", "main", 1);
    credit(songs[0], "Zed Later", "main", 0);
    credit(songs[0], "Only Feat", "feat", 0);
    // The empty name first, then the artist's own credit.
    credit(songs[1], "", "main", -1);
    // The empty name between two others of the same position.
    credit(songs[2], "", "main", 0);
    credit(songs[2], "Zed Later", "main", 0);
    // Another role only: the credit of another role is left out.
    credit(songs[3], "Only Feat", "composer", -3);
    // A song credited to the empty name alone.
    testing::exec(db, "DELETE FROM track_artists WHERE track_id = " + std::to_string(songs[3] + 1));
    credit(songs[3] + 1, "", "main", 0);

    const Store plain = open_at(library.path);
    std::set<std::string> joined;
    for (const std::string& name : {most, std::string("Zed Later"), std::string(""),
                                    std::string("TIE low"), std::string("Only Feat")}) {
        const auto want = must(sqlite::collect_rows(db, literal::tracks_by_name_ordered(),
                                                    &tracks::track_row_from_db, name),
                               name);
        EXPECT_EQ(must(artist_tracks_ordered(plain, name), name), want) << name;
        for (const auto& row : want)
            joined.insert(row.artist);
    }
    // The cases above were reached: each of these joined names is among the answers.
    for (const std::string& expected : std::vector<std::string>{
             "Zed Later, Tie Low, Tie High, " + most, ", " + most, ", Zed Later"}) {
        EXPECT_TRUE(std::any_of(joined.begin(), joined.end(), [&](const std::string& artist) {
            return artist.find(expected) != std::string::npos;
        })) << expected;
    }
    close_store_pools(plain);
}

// The songs' order compares texts byte for byte, bytes above 0x7F after the others, whether
// they differ within their first eight bytes or after them, and NULL numbers before all others:
// on songs of the artist with the most songs (read in slices), made to tie on all but one key.
TEST(ArtistPageReads, SongsByNameOrderTextsByteForByte) {
    const Library library;
    auto db = testing::connect(library.path);
    const std::string most = most_credited_artist(db);
    const auto songs = must(
        sqlite::collect_rows(
            db,
            "SELECT t.id FROM tracks t JOIN track_artists ta ON ta.track_id = t.id JOIN artists "
            "ar ON ar.id = ta.artist_id WHERE ta.role = 'main' AND ar.name = ?1 AND "
            "t.missing_since IS NULL AND t.root_offline = 0 AND t.album_id IS NOT NULL ORDER BY "
            "t.id LIMIT 16",
            sqlite::column<std::int64_t>(0), most),
        "songs");
    ASSERT_EQ(songs.size(), 16U);
    const std::vector<std::string> texts = {"zeta",      "\xc3\xa9lan",  "Prefix12b",
                                            "Prefix12a", "Prefix12",     "Prefix1",
                                            "",          "Prefix12\x7f", "Prefix12\xc3\xa9"};
    const auto set = [&](std::int64_t track, const std::string& sql, const std::string& text) {
        auto done = sqlite::with_statement(
            db, sql, [](sqlite::Statement& statement) { return statement.step(); }, text, track);
        if (!done)
            throw std::runtime_error(done.error().text());
    };
    const std::string first_album =
        testing::one(db, "SELECT album_id FROM tracks WHERE id = " + std::to_string(songs[0]));
    for (std::size_t at = 0; at < songs.size(); ++at) {
        const auto id = std::to_string(songs[at]);
        // All on one year. The first half on one album, with and without a disc and a number,
        // their titles deciding among the same; the rest on their own albums, on one disc and
        // number.
        if (at < 8) {
            testing::exec(db, "UPDATE tracks SET year = 1999, album_id = " + first_album +
                                  ", disc_no = " + (at % 2 == 0 ? "NULL" : "1") + ", track_no = " +
                                  (at % 4 < 2 ? "NULL" : "2") + " WHERE id = " + id);
        } else {
            testing::exec(
                db, "UPDATE tracks SET year = 1999, disc_no = 1, track_no = 1 WHERE id = " + id);
        }
        set(songs[at], "UPDATE tracks SET title = ?1 WHERE id = ?2", texts[at % texts.size()]);
    }
    // Albums of the second half named so that two differ past their first eight bytes and two
    // within them.
    const std::vector<std::string> albums = {"Album 12\xc3\xa9", "Album 12z", "\xc3\xa9poque",
                                             "Zero"};
    for (std::size_t at = 0; at < albums.size(); ++at)
        set(songs[8 + at * 2],
            "UPDATE albums SET title = ?1 WHERE id = (SELECT album_id FROM tracks "
            "WHERE id = ?2)",
            albums[at]);

    const Store plain = open_at(library.path);
    const auto want = must(sqlite::collect_rows(db, literal::tracks_by_name_ordered(),
                                                &tracks::track_row_from_db, most),
                           most);
    EXPECT_GT(want.size(), 200U) << "read in slices";
    EXPECT_EQ(must(artist_tracks_ordered(plain, most), most), want);
    close_store_pools(plain);
}

}  // namespace
}  // namespace zuno::store
