#pragma once
// A real library.db for the playlist store's tests: the store opened with a log of the
// statements its pools start, a direct connection with the shared plain-SQL builder beside it,
// root 1 at "/m", and helpers that write playlists and entries with plain SQL.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "lib/sqlite/connection.hpp"
#include "lib/sqlite/rows.hpp"
#include "zuno/store/playlists.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/library_builder.hpp"
#include "zuno/testing/sql_file.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::store::testing {

inline constexpr std::int64_t kPlaylistNow = 1'700'000'000'000;

class PlaylistStatements {
  public:
    void record(std::string_view sql) {
        const std::lock_guard lock(mutex_);
        statements_.emplace_back(sql);
    }
    std::vector<std::string> take() {
        const std::lock_guard lock(mutex_);
        return std::exchange(statements_, {});
    }

  private:
    std::mutex mutex_;
    std::vector<std::string> statements_;
};

class PlaylistLibrary {
  public:
    PlaylistLibrary() {
        OpenOptions options;
        auto log = statements_;
        options.hooks.statement_observer = [log](std::string_view sql) { log->record(sql); };
        auto opened = open_store(folder_.path() / "library.db", options);
        if (!opened)
            throw std::runtime_error(opened.error().debug());
        store_ = opened->store;
        sql_.emplace(folder_.path() / "library.db");
        builder_.emplace(*sql_);
        sql_->exec("INSERT INTO library_roots (id, path, added_at) VALUES (1, '/m', 1)");
        statements_->take();
    }
    ~PlaylistLibrary() {
        builder_.reset();
        sql_.reset();
        close_store_pools(store_);
    }
    PlaylistLibrary(const PlaylistLibrary&) = delete;
    PlaylistLibrary& operator=(const PlaylistLibrary&) = delete;

    const Store& store() const { return store_; }
    ::zuno::testing::SqlFile& sql() { return *sql_; }
    ::zuno::testing::LibraryBuilder& library() { return *builder_; }

    // A track of that duration (ms) and cover ("" for none); missing or offline on request.
    std::int64_t track(std::int64_t duration_ms, const std::string& cover = "",
                       bool missing = false, bool offline = false) {
        ::zuno::testing::TrackSpec spec("t");
        spec.missing = missing;
        spec.offline = offline;
        const auto id = builder_->add(spec);
        sql_->exec("UPDATE tracks SET duration_ms = " + std::to_string(duration_ms) +
                   ", cover_hash = " +
                   (cover.empty() ? std::string("NULL") : ::zuno::testing::sql_quote(cover)) +
                   " WHERE id = " + std::to_string(id));
        return id;
    }

    // A playlist row written directly; `kind` 'manual' or 'smart'.
    std::int64_t playlist(const std::string& name, std::int64_t position = 0,
                          const std::string& kind = "manual", const std::string& folder = "NULL") {
        sql_->exec(
            "INSERT INTO playlists (name, kind, position, folder_id, created_at, updated_at) "
            "VALUES (" +
            ::zuno::testing::sql_quote(name) + ", " + ::zuno::testing::sql_quote(kind) + ", " +
            std::to_string(position) + ", " + folder + ", 10, 20)");
        return sql_->last_insert_rowid();
    }

    // An entry of the playlist at that position; its item id.
    std::int64_t item(std::int64_t playlist, std::int64_t track, double position) {
        sql_->exec(
            "INSERT INTO playlist_items (playlist_id, track_id, position, added_at) "
            "VALUES (" +
            std::to_string(playlist) + ", " + std::to_string(track) + ", " +
            std::to_string(position) + ", 1)");
        return sql_->last_insert_rowid();
    }

    // `count` entries of the track at positions 1, 2, …, written in one statement.
    void fill(std::int64_t playlist, std::int64_t track, std::int64_t count) {
        sql_->exec("WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < " +
                   std::to_string(count) +
                   ") INSERT INTO playlist_items (playlist_id, track_id, position, added_at) "
                   "SELECT " +
                   std::to_string(playlist) + ", " + std::to_string(track) + ", k, 1 FROM n");
    }

    void soft_delete(std::int64_t playlist) {
        sql_->exec("UPDATE playlists SET deleted_at = 30 WHERE id = " + std::to_string(playlist));
    }

    // The playlist's track ids in (position, id) order, read directly.
    std::vector<std::int64_t> entries(std::int64_t playlist) {
        std::vector<std::int64_t> out;
        for (const auto& id :
             sql_->rows("SELECT track_id FROM playlist_items WHERE playlist_id = " +
                        std::to_string(playlist) + " ORDER BY position, id"))
            out.push_back(std::stoll(id));
        return out;
    }
    // Its positions in the same order, read as stored (a text form would round them).
    std::vector<double> positions(std::int64_t playlist) {
        auto connection = sqlite::Connection::open((folder_.path() / "library.db").string(),
                                                   sqlite::OpenMode::ReadOnly);
        if (!connection)
            throw std::runtime_error(connection.error().text());
        auto read = sqlite::collect_rows(
            *connection,
            "SELECT position FROM playlist_items WHERE playlist_id = ?1 ORDER BY position, id",
            sqlite::column<double>(0), playlist);
        if (!read)
            throw std::runtime_error(read.error().text());
        return std::move(*read);
    }

    // The statements started since the last call, without the pool's own check ("SELECT 1").
    std::vector<std::string> statements() {
        auto all = statements_->take();
        std::erase(all, std::string("SELECT 1"));
        return all;
    }
    // Whether any statement since the last call writes (an UPDATE or INSERT).
    bool wrote(const std::vector<std::string>& seen, std::string_view verb) {
        return std::ranges::any_of(seen, [verb](const auto& s) { return s.starts_with(verb); });
    }

  private:
    ::zuno::testing::TempFolder folder_;
    std::shared_ptr<PlaylistStatements> statements_ = std::make_shared<PlaylistStatements>();
    Store store_;
    std::optional<::zuno::testing::SqlFile> sql_;
    std::optional<::zuno::testing::LibraryBuilder> builder_;
};

}  // namespace zuno::store::testing
