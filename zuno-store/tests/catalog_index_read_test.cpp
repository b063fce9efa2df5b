// The catalogue index read with its parts side by side on several connections against the same
// read on one connection, the reference: field for field on a generated library, whether the
// write-ahead log holds frames or none; with a commit landing between the first connection's
// read and the others' opening it (every part must still describe the first state); and when
// the others cannot open that state or fail in a part (the first then reads what is left).
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "index/catalog_snapshot.hpp"
#include "index/index_connection.hpp"
#include "index/read_catalog_snapshot.hpp"
#include "index/search_tokens.hpp"
#include "store_test_support.hpp"
#include "zuno/store/catalog_index.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/track_library_builder.hpp"

namespace zuno::store {
namespace {

using index::CatalogReadReport;
using index::CatalogSnapshot;

constexpr std::size_t kOthers = 3;

// Every member of two reads, one by one.
void expect_same_snapshot(const CatalogSnapshot& got, const CatalogSnapshot& want,
                          const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(got.commits, want.commits);
    EXPECT_TRUE(got.genres == want.genres) << "genres";
    EXPECT_TRUE(got.years == want.years) << "years";
    EXPECT_TRUE(got.totals == want.totals) << "totals";
    EXPECT_TRUE(got.favorite_counts == want.favorite_counts) << "likes";
    EXPECT_TRUE(got.roots == want.roots) << "roots";
    EXPECT_TRUE(got.folders == want.folders) << "folder levels";
    EXPECT_TRUE(got.albums == want.albums) << "albums";
    EXPECT_TRUE(got.artists == want.artists) << "artists";
    EXPECT_TRUE(got.rediscover == want.rediscover) << "rediscover";
    EXPECT_TRUE(got.plays_by_day == want.plays_by_day) << "plays by day";
    EXPECT_TRUE(got.album_at == want.album_at) << "album rows";
    EXPECT_TRUE(got.artist_at == want.artist_at) << "artist rows";
    EXPECT_TRUE(got.tracks == want.tracks) << "track orders";
    EXPECT_TRUE(got.track_keys == want.track_keys) << "track keys";
    EXPECT_TRUE(got.smart_facts == want.smart_facts) << "smart rule facts";
    EXPECT_TRUE(got.search_fields == want.search_fields) << "search grouping fields";
    ASSERT_NE(got.search, nullptr);
    ASSERT_NE(want.search, nullptr);
    EXPECT_TRUE(got.search->words == want.search->words) << "search words";
    EXPECT_TRUE(got.search->trigrams == want.search->trigrams) << "search trigrams";
    EXPECT_TRUE(got.search->trigram_texts == want.search->trigram_texts) << "trigram texts";
    EXPECT_TRUE(got.search->present_ids == want.search->present_ids) << "present tracks";
    EXPECT_TRUE(got.search->folded_rows == want.search->folded_rows) << "folded trigram rows";
    EXPECT_TRUE(got.search->folded_texts == want.search->folded_texts) << "folded trigram texts";
}

// A write that every part of the index sees: a track gone, an album renamed, likes, a play, a
// genre and a year changed, a root offline.
constexpr std::string_view kWriteSeenEverywhere =
    "UPDATE tracks SET missing_since = 9 WHERE id % 19 = 0;\n"
    "UPDATE albums SET title = 'Renamed ' || id WHERE id % 7 = 0;\n"
    "UPDATE artists SET sort_name = 'zz' || name WHERE id % 5 = 0;\n"
    "UPDATE tracks SET genre_text = 'Polka', year = 1901 WHERE id % 13 = 0;\n"
    "INSERT OR IGNORE INTO favorites (entity, entity_id, created_at) SELECT 'album', id, 3 "
    "FROM albums WHERE id % 2 = 0;\n"
    "INSERT INTO play_events (track_id, started_at, played_ms, counted, source_kind) SELECT id, "
    "1700000000000 + id, 30000, 1, 'album' FROM tracks WHERE id % 17 = 0;\n"
    "UPDATE tracks SET root_offline = 1 WHERE id % 41 = 0;";

class SideBySideIndexRead : public ::testing::Test {
  protected:
    void SetUp() override { make_library("library.db"); }

    // A generated library, with what its generator leaves out: tracks gone, offline or without
    // an album, likes of artists, titles beyond ASCII.
    void make_library(const std::string& name) {
        const auto shape = zuno::testing::small_library_shape();
        path_ = folder_ / name;
        std::filesystem::copy_file(zuno::testing::track_library_path(std::nullopt, shape), path_);
        auto db = testing::connect(path_);
        testing::exec(db, "UPDATE tracks SET missing_since = 5 WHERE id % 23 = 0");
        testing::exec(db, "UPDATE tracks SET root_offline = 1 WHERE id % 31 = 0");
        testing::exec(db, "UPDATE tracks SET album_id = NULL WHERE id % 37 = 0");
        testing::exec(db,
                      "INSERT OR IGNORE INTO favorites (entity, entity_id, created_at) SELECT "
                      "'artist', id, id % 5 FROM artists WHERE id % 4 = 0");
        testing::exec(db, "UPDATE albums SET title = 'Émile ' || id WHERE id % 50 = 1");
    }

    // The writer and the reading connections. With `frames`, the writer's last commit is still
    // in the log; without, every connection was closed (which empties the log) and none has
    // written since.
    void open_connections(bool frames) {
        writer_.emplace(testing::connect(path_));
        if (frames)
            testing::exec(*writer_, "UPDATE tracks SET title = title WHERE id = 1");
        first_.emplace(open_reader());
        others_.clear();
        for (std::size_t i = 0; i < kOthers; ++i)
            others_.push_back(open_reader());
    }

    sqlite::Connection open_reader() const {
        auto opened = index::open_index_connection(path_);
        if (!opened)
            throw std::runtime_error(opened.error().text());
        return std::move(*opened);
    }

    CatalogSnapshot one_connection_read(sqlite::Connection& connection) {
        auto read = index::read_catalog_snapshot(connection, 7);
        if (!read)
            throw std::runtime_error(read.error().text());
        return std::move(*read);
    }

    CatalogSnapshot side_by_side_read(std::span<sqlite::Connection> others,
                                      CatalogReadReport& report,
                                      const std::function<void()>& before_others_open = {}) {
        auto read = index::read_catalog_snapshot(*first_, others, 7, &report, before_others_open);
        if (!read)
            throw std::runtime_error(read.error().text());
        return std::move(*read);
    }

    testing::TempFolder folder_{"zuno-index-read"};
    std::filesystem::path path_;
    std::optional<sqlite::Connection> writer_;
    std::optional<sqlite::Connection> first_;
    std::vector<sqlite::Connection> others_;
};

TEST_F(SideBySideIndexRead, EqualsTheOneConnectionReadWithOrWithoutFramesInTheLog) {
    for (const bool frames : {true, false}) {
        const std::string what = frames ? "frames in the log" : "no frame in the log";
        open_connections(frames);
        const auto reference = one_connection_read(*first_);
        ASSERT_FALSE(reference.albums.rows.empty());
        ASSERT_FALSE(reference.tracks.ascending[0].empty());
        ASSERT_TRUE(reference.plays_by_day.has_value());
        CatalogReadReport report;
        const auto read = side_by_side_read(others_, report);
        EXPECT_EQ(report.side_connections, kOthers) << what;
        expect_same_snapshot(read, reference, what);
        std::vector<std::string_view> names;
        for (const auto& [name, took] : report.parts)
            names.push_back(name);
        EXPECT_EQ(names.size(), 15u) << what;
        EXPECT_EQ(names.front(), "search") << "the longest part is handed out first";
        // Every connection ended its read: the writer can checkpoint the whole log.
        EXPECT_FALSE(first_->in_transaction());
        for (auto& other : others_)
            EXPECT_FALSE(other.in_transaction());
        others_.clear();
        first_.reset();
        writer_.reset();
    }
}

TEST_F(SideBySideIndexRead, ACommitBeforeTheOthersOpenTheStateIsNotSeen) {
    for (const bool frames : {true, false}) {
        const std::string what = frames ? "frames in the log" : "no frame in the log";
        make_library(frames ? "frames.db" : "no-frame.db");
        open_connections(frames);
        const auto before = one_connection_read(*first_);
        CatalogReadReport report;
        const auto read = side_by_side_read(others_, report, [&] {
            testing::exec(*writer_, "BEGIN");
            testing::exec(*writer_, kWriteSeenEverywhere);
            testing::exec(*writer_, "COMMIT");
        });
        expect_same_snapshot(read, before, what);
        // On a place in the log the others read the first state; on the file alone they see the
        // commit's frames and leave every part to the first connection.
        EXPECT_EQ(report.side_connections, frames ? kOthers : 0u) << what;

        // The commit changed every part: a read now differs from the first state in each.
        const auto after = one_connection_read(*first_);
        EXPECT_FALSE(after.genres == before.genres) << what;
        EXPECT_FALSE(after.years == before.years) << what;
        EXPECT_FALSE(after.totals == before.totals) << what;
        EXPECT_FALSE(after.favorite_counts == before.favorite_counts) << what;
        EXPECT_FALSE(after.roots == before.roots) << what;
        EXPECT_FALSE(after.folders == before.folders) << what;
        EXPECT_FALSE(after.albums == before.albums) << what;
        EXPECT_FALSE(after.artists == before.artists) << what;
        EXPECT_FALSE(after.rediscover == before.rediscover) << what;
        EXPECT_FALSE(after.plays_by_day == before.plays_by_day) << what;
        EXPECT_FALSE(after.tracks == before.tracks) << what;
        EXPECT_FALSE(after.search_fields == before.search_fields) << what;
        EXPECT_FALSE(after.search->present_ids == before.search->present_ids) << what;
        CatalogReadReport again;
        expect_same_snapshot(side_by_side_read(others_, again), after, what + ", read again");
        others_.clear();
        first_.reset();
        writer_.reset();
    }
}

TEST_F(SideBySideIndexRead, TheFirstConnectionReadsWhatTheOthersCannot) {
    // Connections on a copy of the file with a write of its own: its log is not the first
    // connection's, so SQLite refuses to open the state there.
    const auto copy = folder_ / "copy.db";
    std::filesystem::copy_file(path_, copy);
    auto copy_writer = testing::connect(copy);
    testing::exec(copy_writer, kWriteSeenEverywhere);
    open_connections(true);
    const auto reference = one_connection_read(*first_);
    std::vector<sqlite::Connection> on_copy;
    for (std::size_t i = 0; i < kOthers; ++i) {
        auto opened = index::open_index_connection(copy);
        ASSERT_TRUE(opened) << opened.error().text();
        on_copy.push_back(std::move(*opened));
    }
    {
        CatalogReadReport report;
        const auto read = side_by_side_read(on_copy, report);
        EXPECT_EQ(report.side_connections, 0u) << "no connection opened the state";
        expect_same_snapshot(read, reference, "the state not opened");
        for (auto& other : on_copy)
            EXPECT_FALSE(other.in_transaction());
    }

    // Others that open the state and then fail in a part (interrupted after some steps): each
    // gives its part back to the first connection, which holds on in its first part until one
    // of the others has failed.
    struct Failures {
        std::atomic<int> steps{0};
        std::mutex mutex;
        std::condition_variable failed;
        bool any = false;
    } failures;
    const auto interrupt_later = [](void* context) -> int {
        auto& f = *static_cast<Failures*>(context);
        if (f.steps.fetch_add(1) < 40)
            return 0;
        {
            std::lock_guard lock(f.mutex);
            f.any = true;
        }
        f.failed.notify_all();
        return 1;
    };
    const auto wait_for_a_failure = [](void* context) -> int {
        auto& f = *static_cast<Failures*>(context);
        std::unique_lock lock(f.mutex);
        f.failed.wait_for(lock, std::chrono::seconds(30), [&] { return f.any; });
        return 0;
    };
    for (auto& other : others_)
        sqlite3_progress_handler(other.handle(), 1000, interrupt_later, &failures);
    sqlite3_progress_handler(first_->handle(), 1000, wait_for_a_failure, &failures);
    CatalogReadReport report;
    const auto read = side_by_side_read(others_, report);
    EXPECT_EQ(report.side_connections, kOthers);
    EXPECT_TRUE(failures.any) << "the others failed";
    expect_same_snapshot(read, reference, "parts failed on the others");
    for (auto& other : others_)
        sqlite3_progress_handler(other.handle(), 0, nullptr, nullptr);
    sqlite3_progress_handler(first_->handle(), 0, nullptr, nullptr);
}

// The playlist tables and the saved playback session are read by no part, so a commit that
// writes only them may leave the index current (the playlist store's and the session save's
// commits do): rows of every kind, edits, soft deletes and deletions change nothing it holds.
TEST_F(SideBySideIndexRead, PlaylistAndSessionWritesChangeNoPart) {
    struct Case {
        const char* what;
        std::vector<std::string_view> statements;
    };
    const Case cases[] = {
        {"the playlist writes",
         {"INSERT INTO playlist_folders (id, name, position) VALUES (1, 'F', 1)",
          "INSERT INTO playlists (id, name, kind, rules_json, sort_json, folder_id, pinned, "
          "position, created_at, updated_at) VALUES (1, 'M', 'manual', NULL, NULL, 1, 1, 1, 1, "
          "1), (2, 'S', 'smart', '{}', '{}', NULL, 0, 2, 1, 1), (3, 'D', 'manual', NULL, NULL, "
          "NULL, 0, 3, 1, 1)",
          "INSERT INTO playlist_items (playlist_id, track_id, position, added_at) SELECT 1 + id "
          "% 3, id, id, 2 FROM tracks",
          "UPDATE playlists SET deleted_at = 5, name = 'x' WHERE id = 3",
          "UPDATE playlist_items SET position = position / 2, added_at = 9 WHERE id % 2 = 0",
          "DELETE FROM playlist_items WHERE playlist_id = 2",
          "DELETE FROM playlists WHERE id = 3"}},
        // A queue of every track, as the session save writes it, its position moved, then gone.
        {"the session writes",
         {"INSERT INTO playback_session (id, queue_json, current_entry, position_ms, "
          "shuffle_json, repeat, updated_at) SELECT 1, json_group_array(json_object('entryId', "
          "'e' || id, 'trackId', id)), 'e1', 0, '{}', 'off', 1 FROM tracks",
          "UPDATE playback_session SET current_entry = 'e2', position_ms = 9000, updated_at = 2 "
          "WHERE id = 1",
          "DELETE FROM playback_session WHERE id = 1"}},
    };
    open_connections(false);
    for (const auto& c : cases) {
        const auto before = one_connection_read(*first_);
        for (const auto statement : c.statements)
            testing::exec(*writer_, statement);
        expect_same_snapshot(one_connection_read(*first_), before, c.what);
    }
}

// The index thread reads on its side connections too.
TEST_F(SideBySideIndexRead, TheIndexThreadReadsSideBySide) {
    auto opened = open_store(path_);
    ASSERT_TRUE(opened) << opened.error().debug();
    const Store store = opened->store;
    start_catalog_index(store);
    ASSERT_TRUE(store.index->wait_until_current(std::chrono::seconds(30)));
    EXPECT_EQ(store.index->figures().side_connections, kOthers);
    close_store_pools(store);
}

}  // namespace
}  // namespace zuno::store
