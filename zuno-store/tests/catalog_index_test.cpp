// The catalogue index against the statements it stands in for. Two stores are open on one
// file: `ours` with its index started, `reference` whose index never starts, so that its
// functions run the statements. Every answer the index gives must equal the statement's, row for
// row and in order, on a generated library in every sort, direction, liked flag and window, and
// after each step of a scripted run of writes: at once (the index is then behind and must not
// answer) and again once the index has caught up.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <random>

#include "catalog_index_answers.hpp"
#include "index/catalog_snapshot.hpp"
#include "index/nocase_order.hpp"
#include "index/snapshot_pages.hpp"
#include "scripted_library.hpp"
#include "store_test_support.hpp"
#include "zuno/store/album_store.hpp"
#include "zuno/store/artist_store.hpp"
#include "zuno/store/catalog_index.hpp"
#include "zuno/store/favorites.hpp"
#include "zuno/store/forget_missing.hpp"
#include "zuno/store/genres_list.hpp"
#include "zuno/store/home_store.hpp"
#include "zuno/store/labels.hpp"
#include "zuno/store/library_roots.hpp"
#include "zuno/store/metadata_edits.hpp"
#include "zuno/store/ratings.hpp"
#include "zuno/store/save_tracks.hpp"
#include "zuno/store/session_rows.hpp"
#include "zuno/store/years_list.hpp"
#include "zuno/testing/search_edge_texts.hpp"
#include "zuno/testing/search_queries.hpp"
#include "zuno/testing/track_library_builder.hpp"

namespace zuno::store {
namespace {

using testing::days_of_plays;
using testing::expect_same_answers;
using testing::expect_same_filtered_pages;
using testing::ids_through;
using testing::must;

// Quick enough that a test step waits milliseconds, not the program's fraction of a second.
constexpr CatalogIndexTiming kTestTiming{std::chrono::milliseconds(2), std::chrono::milliseconds(5),
                                         std::chrono::milliseconds(200),
                                         std::chrono::milliseconds(50)};

Store open_at(const std::filesystem::path& path) {
    auto opened = open_store(path);
    if (!opened)
        throw std::runtime_error(opened.error().debug());
    return opened->store;
}

bool index_answers(const Store& store) {
    return store.index->current() != nullptr;
}

TEST(NocaseOrder, FoldsAsciiLettersOnlyAndThenComparesLengths) {
    struct Case {
        std::string_view left, right;
        int sign;
        const char* why;
    };
    const Case cases[] = {
        {"abc", "ABC", 0, "ASCII letters compare without case"},
        {"ab", "abc", -1, "a prefix sorts first"},
        {"b", "Abc", 1, "the letter decides before the length"},
        {"_", "a", -1, "underscore (0x5F) sorts before the folded letter (0x61)"},
        {"_", "A", -1, "and before an upper-case letter, which folds to 0x61 as well"},
        {"\xc3\xa9", "\xc3\x89", 1, "non-ASCII letters keep their case: e-acute after E-acute"},
        {std::string_view("a\0b", 3), std::string_view("a\0c", 3), 0,
         "SQLite's loop stops at a NUL byte"},
        {std::string_view("a\0", 2), "a", 1, "then the lengths decide"},
    };
    for (const auto& c : cases) {
        const int got = index::nocase_compare(c.left, c.right);
        EXPECT_EQ((got > 0) - (got < 0), c.sign) << c.why;
    }
}

zuno::testing::LibraryShape index_shape() {
    return zuno::testing::small_library_shape();
}

// The generated library with what its generator leaves out: tracks gone, offline or without an
// album, likes of albums and artists with equal times, sort names in mixed case, titles beyond
// ASCII, and sort titles equal but for case.
void vary_library(sqlite::Connection& db) {
    testing::exec(db, "UPDATE tracks SET missing_since = 5 WHERE id % 23 = 0");
    testing::exec(db, "UPDATE tracks SET root_offline = 1 WHERE id % 31 = 0");
    testing::exec(db, "UPDATE tracks SET album_id = NULL WHERE id % 37 = 0");
    testing::exec(db,
                  "INSERT OR IGNORE INTO favorites (entity, entity_id, created_at) SELECT 'album', "
                  "id, id % 7 FROM albums WHERE id % 3 = 0");
    testing::exec(db,
                  "INSERT OR IGNORE INTO favorites (entity, entity_id, created_at) SELECT "
                  "'artist', id, id % 5 FROM artists WHERE id % 4 = 0");
    testing::exec(db, "UPDATE albums SET sort_title = upper(title) WHERE id % 11 = 0");
    testing::exec(db, "UPDATE albums SET title = 'Émile ' || id WHERE id % 50 = 1");
    testing::exec(db, "UPDATE albums SET title = 'émile ' || id WHERE id % 50 = 2");
    testing::exec(db, "UPDATE albums SET title = 'EMILE ' || id, year = NULL WHERE id % 50 = 3");
    // Sort titles equal but for case: the id decides between them.
    testing::exec(db, "UPDATE albums SET sort_title = 'same' WHERE id % 40 = 4");
    testing::exec(db, "UPDATE albums SET sort_title = 'SAME' WHERE id % 40 = 5");
    testing::exec(db, "UPDATE artists SET sort_name = upper(name) WHERE id % 9 = 0");
}

TEST(CatalogIndex, AnswersAsTheStatementsOnAGeneratedLibrary) {
    testing::TempFolder folder{"zuno-catalog-index"};
    const auto path = folder / "library.db";
    std::filesystem::copy_file(zuno::testing::track_library_path(std::nullopt, index_shape()),
                               path);
    {
        auto db = testing::connect(path);
        vary_library(db);
    }
    const Store ours = open_at(path);
    const Store reference = open_at(path);
    start_catalog_index(ours, kTestTiming);
    ASSERT_TRUE(ours.index->wait_until_current(std::chrono::seconds(30)));
    ASSERT_TRUE(index_answers(ours));
    EXPECT_FALSE(index_answers(reference)) << "the reference runs the statements";

    expect_same_answers(ours, reference, ids_through(320), {0, 7, 140, 290, 100'000},
                        days_of_plays(path), "generated library");
    EXPECT_TRUE(index_answers(ours)) << "nothing was written, so the index answered throughout";

    // The filters the index does not hold go to the statements, with the same answer.
    AlbumQuery filtered;
    filtered.limit = 50;
    filtered.genre = must(list_genres(reference), "genres").at(0).genre;
    EXPECT_EQ(must(list_albums(ours, filtered), "genre").rows,
              must(list_albums(reference, filtered), "genre").rows);
    const auto figures = ours.index->figures();
    EXPECT_GE(figures.builds, 1u);
    EXPECT_GT(figures.bytes, 0u);
    close_store_pools(ours);
    EXPECT_FALSE(index_answers(ours)) << "a stopped index answers nothing";
    close_store_pools(reference);
}

// The texts the filtered pages are checked with: the search tests' edge cases and word lists,
// and what LIKE itself treats apart.
std::vector<std::string> filter_texts(const std::filesystem::path& path) {
    auto texts = testing::kEdgeTexts;
    const auto lists = zuno::testing::search_query_lists(path.string());
    texts.insert(texts.end(), lists.words.begin(), lists.words.end());
    // Every other letter: single letters match most names, so their totals are the largest.
    for (std::size_t i = 0; i < lists.letters.size(); i += 2)
        texts.push_back(lists.letters[i]);
    for (const char* text : {"%", "_", "\\", "50%", "a_b", " Émile ", "\xC3", "\xEF\xBF\xBD",
                             "\x80", "\xC2\x80", "Mixed Case Name", "artist 1"})
        texts.emplace_back(text);
    return texts;
}

TEST(CatalogIndex, FilteredPagesAnswerAsTheStatements) {
    testing::TempFolder folder{"zuno-catalog-index-filtered"};
    const auto path = folder / "library.db";
    std::filesystem::copy_file(zuno::testing::track_library_path(std::nullopt, index_shape()),
                               path);
    {
        auto db = testing::connect(path);
        vary_library(db);
        // Names the filter must read as SQLite does: LIKE's own characters, a mixed-case name,
        // and malformed UTF-8 (an overlong form and a stray continuation byte).
        testing::exec(db, "UPDATE albums SET title = '50% a_b \\ ' || id WHERE id % 50 = 9");
        testing::exec(db,
                      "UPDATE albums SET title = 'Bad ' || CAST(X'C0AF80' AS TEXT) || id WHERE id "
                      "% 50 = 10");
        testing::exec(db, "UPDATE artists SET name = 'Mixed CASE name ' || id WHERE id % 30 = 1");
        testing::exec(db,
                      "UPDATE artists SET name = 'X' || CAST(X'80C3' AS TEXT) || id WHERE id % 30 "
                      "= 2");
    }
    const Store ours = open_at(path);
    const Store reference = open_at(path);
    start_catalog_index(ours, kTestTiming);
    ASSERT_TRUE(ours.index->wait_until_current(std::chrono::seconds(30)));
    expect_same_filtered_pages(ours, reference, filter_texts(path), "generated library");

    // A text with a NUL byte is left to the statement, with the same answer.
    AlbumQuery nul;
    nul.text = std::string("1\0x", 3);
    EXPECT_FALSE(index::albums_page_from(*ours.index->current(), nul));
    EXPECT_EQ(must(list_albums(ours, nul), "nul").rows,
              must(list_albums(reference, nul), "nul").rows);
    EXPECT_TRUE(index_answers(ours)) << "nothing was written, so the index answered throughout";
    close_store_pools(ours);
    close_store_pools(reference);
}

// Every albums page on both stores (each sort, both directions, liked or not, two windows), and
// from `cards` directly when given; gives the pages of `ours`, for telling states apart.
std::vector<AlbumListPage> expect_same_album_pages(const Store& ours, const Store& reference,
                                                   const index::AlbumCards* cards,
                                                   const std::string& step) {
    SCOPED_TRACE(step);
    std::vector<AlbumListPage> pages;
    for (int sort = 0; sort <= static_cast<int>(domain::AlbumSortDto::LikedAt); ++sort)
        for (const auto dir : {domain::SortDirDto::Asc, domain::SortDirDto::Desc})
            for (const bool liked : {false, true})
                for (const std::int64_t offset : {0, 7}) {
                    AlbumQuery query;
                    query.sort = static_cast<domain::AlbumSortDto>(sort);
                    query.dir = dir;
                    query.liked = liked;
                    query.offset = offset;
                    query.limit = 500;
                    const auto what = "sort " + std::to_string(sort) + " dir " +
                                      std::to_string(static_cast<int>(dir)) + " liked " +
                                      std::to_string(liked) + " offset " + std::to_string(offset);
                    auto got = must(list_albums(ours, query), what);
                    const auto want = must(list_albums(reference, query), what);
                    EXPECT_EQ(got.rows, want.rows) << what;
                    EXPECT_EQ(got.total, want.total) << what;
                    if (cards != nullptr) {
                        const auto direct = index::album_cards_page(*cards, query);
                        EXPECT_TRUE(direct) << what;
                        if (direct) {
                            EXPECT_EQ(direct->rows, want.rows) << "from the cards " << what;
                        }
                    }
                    pages.push_back(std::move(got));
                }
    return pages;
}

// The album cards a read hands on before its other parts answer the albums screen while that
// read goes on, as the statements do; a commit carried over leaves them answering; a commit the
// albums see stops them at once (the statements answer the new state), before the read ends.
TEST(CatalogIndex, AlbumCardsReadAheadAnswerOnlyUntilACommit) {
    testing::TempFolder folder{"zuno-catalog-index-albums-ahead"};
    const auto path = folder / "library.db";
    std::filesystem::copy_file(zuno::testing::track_library_path(std::nullopt, index_shape()),
                               path);
    {
        auto db = testing::connect(path);
        vary_library(db);
    }
    const Store ours = open_at(path);
    const Store reference = open_at(path);
    // The first read holds on once it has handed on its album cards, until released.
    struct Hold {
        std::mutex mutex;
        std::condition_variable changed;
        bool reached = false, released = false;
        void release() {
            {
                std::lock_guard lock(mutex);
                released = true;
            }
            changed.notify_all();
        }
    } hold;
    ours.index->on_albums_read([&] {
        std::unique_lock lock(hold.mutex);
        hold.reached = true;
        hold.changed.notify_all();
        hold.changed.wait(lock, [&] { return hold.released; });
    });
    struct ReleaseAtEnd {
        Hold& hold;
        ~ReleaseAtEnd() { hold.release(); }
    } release_at_end{hold};
    start_catalog_index(ours, kTestTiming);
    {
        std::unique_lock lock(hold.mutex);
        ASSERT_TRUE(
            hold.changed.wait_for(lock, std::chrono::seconds(30), [&] { return hold.reached; }));
    }
    EXPECT_EQ(ours.index->current(), nullptr) << "the other parts are still being read";
    auto cards = ours.index->current_albums();
    ASSERT_NE(cards, nullptr);
    const auto first = expect_same_album_pages(ours, reference, cards.get(), "read ahead");

    SessionWrite session;
    session.queue_json = R"([{"entryId":"e1","trackId":1}])";
    session.shuffle_json = "{}";
    session.repeat = "off";
    ASSERT_TRUE(write_playback_session(ours, session));
    EXPECT_EQ(ours.index->current_albums(), cards) << "a carried commit changes nothing";

    std::vector<std::int64_t> liked;
    for (std::int64_t id = 1; id <= 60; id += 2)
        liked.push_back(id);
    ASSERT_TRUE(set_favorites(ours, domain::FavoriteKindDto::Album, liked, true));
    EXPECT_EQ(ours.index->current_albums(), nullptr) << "a like of albums stops them";
    const auto after = expect_same_album_pages(ours, reference, nullptr, "after the commit");
    EXPECT_NE(after, first) << "the commit changed the liked albums' pages";

    hold.release();
    ASSERT_TRUE(ours.index->wait_until_current(std::chrono::seconds(30)));
    cards = ours.index->current_albums();
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(expect_same_album_pages(ours, reference, cards.get(), "caught up"), after);
    close_store_pools(ours);
    close_store_pools(reference);
}

// A library made by saving scanned tracks, then changed step by step through the store's own
// functions and the writer, in an order drawn from a fixed seed.
class CatalogIndexSteps : public testing::ScriptedLibrary {
  protected:
    ScannedTrack scanned(int n, int root, const std::string& suffix) const override {
        ScannedTrack s;
        s.root_id = root;
        s.rel_path = "album" + std::to_string(n / 8) + "/" + std::to_string(n) + ".flac";
        s.track.path = (root == 1 ? "/m/" : "/n/") + s.rel_path;
        s.track.title = "Song " + std::to_string(n) + suffix;
        s.track.artist = (n % 3 == 0 ? "artist " : "Artist ") + std::to_string(n / 20);
        s.track.album = (n % 5 == 0 ? "album " : "Album ") + std::to_string(n / 8);
        s.track.year = n % 9 == 0 ? 0 : 1990 + n % 25;
        s.track.track_num = n % 8 + 1;
        s.track.genre = n % 4 == 0 ? "Jazz" : "Rock";
        s.track.duration_ms = 120'000 + 37 * n;
        s.track.size = 1'000'000 + n;
        s.track.mtime_ms = 1'700'000'000'000 + n;
        s.track.file_key = "key-" + std::to_string(n) + "-" + std::to_string(root);
        s.track.extras->codec = "flac";
        return s;
    }
};

TEST_F(CatalogIndexSteps, EveryStepOfAScriptedRunAnswersAsTheStatements) {
    testing::exec(db(), "INSERT INTO library_roots (id, path, added_at) VALUES (2, '/n', 1)");
    save_range(0, 160);
    const Store reference = open_at(folder_ / "library.db");
    start_catalog_index(store_, kTestTiming);
    ASSERT_TRUE(store_.index->wait_until_current(std::chrono::seconds(10)));

    std::mt19937_64 random(20261217);
    int next_track = 160;
    // Album and artist names of the scans in both cases, a rescan's titles, edited albums.
    const std::vector<std::string> kStepTexts = {"album 1", "ARTIST", "edited", "1", "x"};
    const auto check = [&](const std::string& step) {
        // At once, while the index is still behind the commit (a step that changed nothing
        // commits nothing, and the index then stays current).
        const auto nows = days_of_plays(folder_ / "library.db");
        expect_same_answers(store_, reference, ids_through(60), {0, 5, 40}, nows,
                            step + ", at once");
        expect_same_filtered_pages(store_, reference, kStepTexts, step + ", at once");
        ASSERT_TRUE(store_.index->wait_until_current(std::chrono::seconds(10))) << step;
        expect_same_answers(store_, reference, ids_through(60), {0, 5, 40}, nows,
                            step + ", caught up");
        expect_same_filtered_pages(store_, reference, kStepTexts, step + ", caught up");
    };
    for (int step = 0; step < 24; ++step) {
        const int kind = static_cast<int>(random() % 10);
        switch (kind) {
            case 0:
                save_range(next_track, next_track + 20);
                next_track += 20;
                check("a scan of new files");
                break;
            case 1:
                save_range(0, 40, " (rescanned)");
                check("a rescan with changed titles");
                break;
            case 2: {
                const auto ids = some_ids("albums", random, 4);
                ASSERT_TRUE(
                    set_favorites(store_, domain::FavoriteKindDto::Album, ids, random() % 3 != 0));
                const auto artists = some_ids("artists", random, 3);
                ASSERT_TRUE(set_favorites(store_, domain::FavoriteKindDto::Artist, artists,
                                          random() % 3 != 0));
                check("likes of albums and artists");
                break;
            }
            case 3: {
                const auto ids = some_ids("tracks", random, 6);
                ASSERT_TRUE(set_favorites(store_, domain::FavoriteKindDto::Track, ids, true));
                ASSERT_TRUE(set_ratings(store_, ids, static_cast<std::uint8_t>(random() % 11)));
                check("liked and rated songs");
                break;
            }
            case 4: {
                auto label = create_label(store_, "label " + std::to_string(step), "#112233");
                ASSERT_TRUE(label);
                write(
                    "INSERT INTO play_events (track_id, started_at, played_ms, counted, "
                    "source_kind) SELECT id, 1000 + id, 30000, id % 2, 'album' FROM tracks "
                    "WHERE id % 7 = " +
                    std::to_string(step % 7));
                check("a label and plays");
                break;
            }
            case 5: {
                const auto ids = some_ids("tracks", random, 5);
                std::string list;
                for (const auto id : ids)
                    list += (list.empty() ? "" : ",") + std::to_string(id);
                write("UPDATE tracks SET missing_since = 77 WHERE id IN (" + list + ")");
                ASSERT_TRUE(forget_missing_tracks(store_, ids, 99));
                check("missing and forgotten songs");
                break;
            }
            case 6: {
                const auto ids = some_ids("tracks", random, 3);
                for (const auto id : ids)
                    write("DELETE FROM tracks WHERE id = " + std::to_string(id));
                check("deleted songs");
                break;
            }
            case 7:
                ASSERT_TRUE(set_root_offline(store_, 2, step % 2 == 0));
                check("a root going offline or online");
                break;
            case 8: {
                const auto ids = some_ids("tracks", random, 4);
                const std::vector<std::pair<OverrideField, OverrideValue>> edits = {
                    {OverrideField::Year, OverrideNumber{2001 + step}},
                    {OverrideField::Album, OverrideText{"Edited " + std::to_string(step % 3)}}};
                ASSERT_TRUE(set_metadata_edits(store_, ids, edits));
                check("edited years and albums");
                break;
            }
            default:
                write("UPDATE albums SET sort_title = 'z' || title WHERE id % 4 = " +
                      std::to_string(step % 4));
                write("UPDATE artists SET sort_name = NULL WHERE id % 3 = 0");
                check("sort names changed");
                break;
        }
    }
    close_store_pools(reference);
}

}  // namespace
}  // namespace zuno::store
