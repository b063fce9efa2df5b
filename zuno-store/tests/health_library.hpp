/*
 * Builds a temporary library.db that tests fill by plain SQL and then read through a store opened
 * on first use. The constructor opens a store once to create the file, closes its pools, and keeps
 * a separate SQL connection for the writes. Statements of the later store are recorded under a
 * mutex, so tests can count or clear them.
 */
#pragma once
// A small library.db for the health report and the forget statements: tracks written with the
// shared plain-SQL builder, then given the columns the report reads (file key, length, size,
// missing and forgotten times, offline mark, artist and album texts) directly. The store is
// opened over it with a statement observer, so a test can see which statements ran.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "store_test_support.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/library_builder.hpp"

namespace zuno::store::testing {

// The defaults describe a present, complete track in root 1 with no file key, so a test names only
// the fields that matter to it.
struct HealthTrack {
    std::string title;
    std::string artist = "Artist";
    std::string album = "Album";
    std::string rel_path = "";  // "" for a made-up name under the root's folder
    std::optional<std::string> file_key = std::nullopt;
    std::int64_t duration_ms = 200'000;
    std::optional<std::int64_t> missing_since = std::nullopt;
    std::optional<std::int64_t> forgotten_at = std::nullopt;
    bool offline = false;
    std::int64_t root = 1;
};

class HealthDb {
  public:
    HealthDb() {
        auto made = open_store(folder_ / "library.db", {});
        if (!made)
            throw std::runtime_error(made.error().debug());
        // The creating store has no observer; its pools are closed here and store() opens another
        // one that records.
        close_store_pools(made->store);
        sql_.emplace(folder_ / "library.db");
        builder_.emplace(*sql_);
        // Root 1 must exist before any track, since HealthTrack and the builder's rows refer to it
        // by default.
        sql_->exec("INSERT INTO library_roots (id, path, added_at) VALUES (1, '/m', 1)");
    }
    // Closing in the destructor body comes before any member is destroyed, while the mutex and the
    // list that the observer writes to still exist.
    ~HealthDb() {
        if (store_)
            close_store_pools(*store_);
    }
    // The observer holds this object's address, so a copy could not share the store.
    HealthDb(const HealthDb&) = delete;
    HealthDb& operator=(const HealthDb&) = delete;

    const std::filesystem::path& path() const { return path_; }
    ::zuno::testing::SqlFile& sql() { return *sql_; }
    ::zuno::testing::LibraryBuilder& builder() { return *builder_; }

    void root(std::int64_t id, const std::string& path, const std::string& status) {
        sql_->exec("INSERT INTO library_roots (id, path, added_at, status) VALUES (" +
                   std::to_string(id) + ", " + quote(path) + ", 1, " + quote(status) + ")");
    }

    // Inserts through the builder with empty artist and album, then writes the report's columns by
    // id. The size is 1000 plus the id, so track 7 gets 1007 bytes and no two tracks share a size.
    std::int64_t track(const HealthTrack& t) {
        auto spec = ::zuno::testing::TrackSpec(t.title, "", "", t.rel_path);
        spec.root = t.root;
        const auto id = builder_->add(spec);
        sql_->exec("UPDATE tracks SET artist_text = " + quote(t.artist) + ", album_title = " +
                   quote(t.album) + ", file_key = " + (t.file_key ? quote(*t.file_key) : "NULL") +
                   ", duration_ms = " + std::to_string(t.duration_ms) +
                   ", size_bytes = " + std::to_string(1'000 + id) +
                   ", missing_since = " + number_or_null(t.missing_since) + ", forgotten_at = " +
                   number_or_null(t.forgotten_at) + ", root_offline = " + (t.offline ? "1" : "0") +
                   " WHERE id = " + std::to_string(id));
        return id;
    }

    // The one time given serves as both detected_at and checked_at.
    void issue(std::int64_t root, const std::string& path, const std::string& reason,
               std::int64_t detected_at = 10) {
        sql_->exec(
            "INSERT INTO scan_issues (root_id, path, reason, detected_at, checked_at) "
            "VALUES (" +
            std::to_string(root) + ", " + quote(path) + ", " + quote(reason) + ", " +
            std::to_string(detected_at) + ", " + std::to_string(detected_at) + ")");
    }

    // The store over the file, opened on first use, its statements recorded.
    Store& store() {
        // Later calls return the same store, so its recorded statements add up until
        // clear_statements() is called.
        if (!store_) {
            OpenOptions options;
            options.hooks.statement_observer = [this](std::string_view sql) {
                const std::lock_guard lock(mutex_);
                // The view is copied into an owned string, because the record outlives the call.
                statements_.emplace_back(sql);
            };
            auto opened = open_store(path_, options);
            if (!opened)
                throw std::runtime_error(opened.error().debug());
            store_ = std::move(opened->store);
        }
        return *store_;
    }

    // Returns a copy taken under the lock, so callers such as ran() can walk it without holding
    // the mutex.
    std::vector<std::string> statements() {
        const std::lock_guard lock(mutex_);
        return statements_;
    }
    void clear_statements() {
        const std::lock_guard lock(mutex_);
        statements_.clear();
    }
    // How many recorded statements hold `part`.
    std::size_t ran(std::string_view part) {
        // Each statement counts once, even when it holds the part several times.
        std::size_t n = 0;
        for (const auto& sql : statements())
            n += sql.find(part) != std::string::npos ? 1 : 0;
        return n;
    }

    static std::string quote(const std::string& text) { return ::zuno::testing::sql_quote(text); }

  private:
    static std::string number_or_null(std::optional<std::int64_t> value) {
        return value ? std::to_string(*value) : "NULL";
    }

    // Order matters: path_ is initialised from folder_, and builder_ is destroyed before the sql_
    // it was built on.
    TempFolder folder_;
    std::filesystem::path path_ = folder_ / "library.db";
    std::optional<::zuno::testing::SqlFile> sql_;
    std::optional<::zuno::testing::LibraryBuilder> builder_;
    std::optional<Store> store_;
    std::mutex mutex_;
    std::vector<std::string> statements_;
};

}  // namespace zuno::store::testing
