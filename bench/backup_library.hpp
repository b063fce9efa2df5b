/*
 * Builds a temporary library on disk for the backup benchmarks and reads the process's peak memory
 * through procfs. The Library constructor lays out the folders, fills the copied database over a
 * direct connection, lets that connection go, and only then opens the store and the backup service
 * on the same file. Each accessor at the end holds one static Library, so benchmarks that use the
 * same accessor share its database and whatever an earlier one changed in it. A peak reading
 * belongs to a pair of calls: reset, run the work, read.
 */
#pragma once
// The 100,000-track library copy of the backup benchmarks, given what a backup reads: 100,000
// history rows (or the library file's 300,000), 500 playlists with 100,000 items in 20 folders,
// 100 labels with 50,000 links and 5,000 overrides; and the peak resident memory readings.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "lib/sqlite/connection.hpp"
#include "library_copy.hpp"
#include "zuno/core/backup/backup_service.hpp"
#include "zuno/core/runtime/blocking_pool.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::bench {

// Turns a failed statement into an exception. Thrown while an accessor's static Library is being
// built, it leaves that static uninitialised, and the next call starts the build again.
inline void check(const std::expected<void, zuno::store::sqlite::Error>& done, const char* what) {
    if (!done)
        throw std::runtime_error(std::string(what) + ": " + done.error().text());
}

// The resident high-water mark is reset, so the next reading is the peak since then.
inline void reset_peak_memory() {
    // The reset sets the peak to the current resident size, not to zero, so memory already held
    // counts in the next reading. The temporary stream is flushed and closed at the end of the
    // statement.
    std::ofstream("/proc/self/clear_refs") << "5";
}
inline double peak_memory_mb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The value is in kB: a line with 204800 gives 200.0. std::stod skips the padding before
        // the number and stops at the unit.
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    // A negative result means that no peak line could be read.
    return -1;
}

// What a backup reads, added to the copy with plain SQL.
inline void add_backup_rows(zuno::store::sqlite::Connection& db, bool trim_history) {
    if (trim_history)
        check(db.exec("DELETE FROM play_events WHERE id NOT IN "
                      "(SELECT id FROM play_events ORDER BY id LIMIT 100000)"),
              "history");
    // Rows that refer to others go before the rows they refer to. Emptying the tables also frees
    // the ids from 1 upwards, which the inserts below assign themselves.
    check(
        db.exec("DELETE FROM label_tracks; DELETE FROM label_albums; DELETE FROM labels; "
                "DELETE FROM playlist_items; DELETE FROM playlists; DELETE FROM playlist_folders"),
        "empty collections");
    // One transaction covers the 620 single-row inserts and the three bulk ones; without it each
    // statement would commit on its own.
    check(db.exec("BEGIN"), "begin");
    const char* colors[] = {"gray", "red",  "orange", "amber", "green",
                            "teal", "blue", "violet", "pink"};
    // Folders 1 to 5 are at the top; later ones hang under (i % 5) + 1, so 6 goes under 2 and 10
    // under 1. A parent is therefore inserted before its children.
    for (int i = 1; i <= 20; ++i)
        check(db.run("INSERT INTO playlist_folders (id, name, parent_id, position) VALUES "
                     "(?1, ?2, ?3, ?4)",
                     std::int64_t{i}, "Folder " + std::to_string(i),
                     i > 5 ? std::optional<std::int64_t>((i % 5) + 1) : std::nullopt,
                     std::int64_t{i}),
              "folder");
    for (int i = 1; i <= 500; ++i)
        check(db.run("INSERT INTO playlists (id, name, folder_id, position, created_at, "
                     "updated_at) VALUES (?1, ?2, ?3, ?4, 1, 2)",
                     std::int64_t{i}, "Playlist " + std::to_string(i), std::int64_t{(i % 20) + 1},
                     std::int64_t{i}),
              "playlist");
    // 7919 shares no factor with 100,000, so each track id occurs exactly once: value 1 puts track
    // 7920 in playlist 2. Every playlist gets 200 items, with positions 500 apart.
    check(
        db.exec("WITH RECURSIVE series(value) AS (SELECT 1 UNION ALL SELECT value + 1 FROM series "
                "WHERE value < 100000) "
                "INSERT INTO playlist_items (playlist_id, track_id, position, added_at) "
                "SELECT (value % 500) + 1, ((value * 7919) % 100000) + 1, value, value "
                "FROM series"),
        "items");
    for (int i = 1; i <= 100; ++i)
        check(db.run("INSERT INTO labels (id, name, color, position, created_at) VALUES "
                     "(?1, ?2, ?3, ?4, 1)",
                     std::int64_t{i}, "Label " + std::to_string(i), colors[i % 9], std::int64_t{i}),
              "label");
    // The multiplier again shares no factor with 100,000, so the 50,000 values name different
    // tracks and OR IGNORE drops no link as a repeat within the series. Value 1 links track 4730
    // to label 2.
    check(
        db.exec("WITH RECURSIVE series(value) AS (SELECT 1 UNION ALL SELECT value + 1 FROM series "
                "WHERE value < 50000) "
                "INSERT OR IGNORE INTO label_tracks (label_id, track_id) "
                "SELECT (value % 100) + 1, ((value * 104729) % 100000) + 1 "
                "FROM series"),
        "label links");
    // Every twentieth track is edited: value 5 gives track 100. The value column gets JSON text,
    // quotes included, while tag_value gets the bare string.
    check(
        db.exec("WITH RECURSIVE series(value) AS (SELECT 1 UNION ALL SELECT value + 1 FROM series "
                "WHERE value < 5000) "
                "INSERT OR IGNORE INTO metadata_overrides (track_id, field, value, tag_value, "
                "source, updated_at) SELECT value * 20, 'title', json_quote('Edited ' || value), "
                "'Edited ' || value, 'user', value FROM series"),
        "overrides");
    check(db.exec("COMMIT"), "commit");
}

// Members are destroyed in reverse order: the service goes before the pool it was given a pointer
// to, and the temporary folder goes last, after everything that uses files in it.
struct Library {
    zuno::testing::TempFolder folder{"zuno-bench-backup"};
    zuno::core::ipc::AppFolders folders;
    zuno::store::Store store;
    zuno::core::runtime::BlockingPool pool;
    std::shared_ptr<zuno::core::backup::BackupService> service;

    explicit Library(bool trim_history) {
        folders.config = folder / "config";
        folders.local = folder / "local";
        folders.themes = folders.config / "themes";
        folders.backups = folders.config / "backups";
        std::filesystem::create_directories(folders.themes);
        std::filesystem::create_directories(folders.backups);
        const auto library = folders.config / "library.db";
        {
            // The block ends the direct connection's lifetime before the store opens the same
            // file. WAL mode is set ahead of the rows because SQLite cannot change to it inside a
            // transaction.
            auto direct = zuno::bench::copy_track_library(library);
            check(direct.exec("PRAGMA journal_mode = WAL"), "wal");
            add_backup_rows(direct, trim_history);
        }
        store = zuno::bench::open_bench_store(library);
        auto settings =
            std::make_shared<zuno::core::SettingsService>(store, zuno::domain::Settings{});
        // The service receives the address of the pool member, so a Library has to stay where it
        // was built; the accessors return references to statics for that reason too.
        service = zuno::core::backup::make_backup_service(
            {std::make_shared<const zuno::store::Store>(store), settings,
             std::make_shared<const zuno::core::ipc::AppFolders>(folders), &pool});
    }
    ~Library() { zuno::store::close_store_pools(store); }
};

inline Library& trimmed_library() {
    static Library lib(true);
    return lib;
}
inline Library& full_history_library() {
    static Library lib(false);
    return lib;
}

}  // namespace zuno::bench
