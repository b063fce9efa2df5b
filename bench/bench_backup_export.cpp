// A data backup of the 100,000-track library, its copy given what a backup reads: 100,000
// history rows (the library file has 300,000; a second copy keeps them all), 500 playlists with
// 100,000 items in 20 folders, 100 labels with 50,000 links and 5,000 overrides. Goals: with the
// history p50 <= 1 s and p95 <= 2 s, without it p95 <= 1 s; the peak resident memory of an
// export is reported. Also the listing of a backups folder of 10,000 files, p95 <= 50 ms. Every
// figure comes with the one-minute load average.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "lib/sqlite/connection.hpp"
#include "library_copy.hpp"
#include "percentiles.hpp"
#include "zuno/core/backup/auto_backups.hpp"
#include "zuno/core/backup/backup_export.hpp"
#include "zuno/core/backup/backup_service.hpp"
#include "zuno/core/runtime/blocking_pool.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace {

namespace stdfs = std::filesystem;
namespace store = zuno::store;
namespace backup = zuno::core::backup;
using store::sqlite::Connection;

void check(const std::expected<void, store::sqlite::Error>& done, const char* what) {
    if (!done)
        throw std::runtime_error(std::string(what) + ": " + done.error().text());
}

// The resident high-water mark is reset, so the next reading is the peak since then.
void reset_peak_memory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}
double peak_memory_mb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return -1;
}

// What a backup reads, added to the copy with plain SQL.
void add_backup_rows(Connection& db, bool trim_history) {
    if (trim_history)
        check(db.exec("DELETE FROM play_events WHERE id NOT IN "
                      "(SELECT id FROM play_events ORDER BY id LIMIT 100000)"),
              "history");
    check(
        db.exec("DELETE FROM label_tracks; DELETE FROM label_albums; DELETE FROM labels; "
                "DELETE FROM playlist_items; DELETE FROM playlists; DELETE FROM playlist_folders"),
        "empty collections");
    check(db.exec("BEGIN"), "begin");
    const char* colors[] = {"gray", "red",  "orange", "amber", "green",
                            "teal", "blue", "violet", "pink"};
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
    check(
        db.exec("WITH RECURSIVE series(value) AS (SELECT 1 UNION ALL SELECT value + 1 FROM series "
                "WHERE value < 50000) "
                "INSERT OR IGNORE INTO label_tracks (label_id, track_id) "
                "SELECT (value % 100) + 1, ((value * 104729) % 100000) + 1 "
                "FROM series"),
        "label links");
    check(
        db.exec("WITH RECURSIVE series(value) AS (SELECT 1 UNION ALL SELECT value + 1 FROM series "
                "WHERE value < 5000) "
                "INSERT OR IGNORE INTO metadata_overrides (track_id, field, value, tag_value, "
                "source, updated_at) SELECT value * 20, 'title', json_quote('Edited ' || value), "
                "'Edited ' || value, 'user', value FROM series"),
        "overrides");
    check(db.exec("COMMIT"), "commit");
}

struct Library {
    zuno::testing::TempFolder folder{"zuno-bench-backup"};
    zuno::core::ipc::AppFolders folders;
    store::Store store;
    zuno::core::runtime::BlockingPool pool;
    std::shared_ptr<backup::BackupService> service;

    explicit Library(bool trim_history) {
        folders.config = folder / "config";
        folders.local = folder / "local";
        folders.themes = folders.config / "themes";
        folders.backups = folders.config / "backups";
        stdfs::create_directories(folders.themes);
        stdfs::create_directories(folders.backups);
        const auto library = folders.config / "library.db";
        {
            auto direct = zuno::bench::copy_track_library(library);
            check(direct.exec("PRAGMA journal_mode = WAL"), "wal");
            add_backup_rows(direct, trim_history);
        }
        store = zuno::bench::open_bench_store(library);
        auto settings =
            std::make_shared<zuno::core::SettingsService>(store, zuno::domain::Settings{});
        service = backup::make_backup_service(
            {std::make_shared<const store::Store>(store), settings,
             std::make_shared<const zuno::core::ipc::AppFolders>(folders), &pool});
    }
    ~Library() { store::close_store_pools(store); }
};

Library& trimmed_library() {
    static Library lib(true);
    return lib;
}
Library& full_history_library() {
    static Library lib(false);
    return lib;
}

// The processor time of the whole process (every thread), in milliseconds: what an export costs
// whatever else the machine runs.
double process_cpu_ms() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

void run_exports(benchmark::State& state, Library& lib, bool include_history) {
    zuno::bench::LoadPercentiles times;
    zuno::bench::Percentiles cpu;
    double peak = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        reset_peak_memory();
        const double cpu_before = process_cpu_ms();
        times.time([&] {
            auto done = backup::run_backup_export(*lib.service, include_history);
            if (!done)
                throw std::runtime_error(done.error().display());
            bytes = done->size();
        });
        cpu.add_ms(process_cpu_ms() - cpu_before);
        peak = std::max(peak, peak_memory_mb());
    }
    times.report(state);
    cpu.report(state, "cpu_");
    state.counters["peak_rss_mb"] = peak;
    state.counters["document_mb"] = static_cast<double>(bytes) / 1e6;
}

void BM_BackupExportWithHistory(benchmark::State& state) {
    run_exports(state, trimmed_library(), true);
}
BENCHMARK(BM_BackupExportWithHistory)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

void BM_BackupExportWithoutHistory(benchmark::State& state) {
    run_exports(state, trimmed_library(), false);
}
BENCHMARK(BM_BackupExportWithoutHistory)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->UseRealTime();

// The same export over the library file's own 300,000 history rows.
void BM_BackupExportWith300kHistory(benchmark::State& state) {
    run_exports(state, full_history_library(), true);
}
BENCHMARK(BM_BackupExportWith300kHistory)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->UseRealTime();

// 10,000 files: 9,000 canonical backups, ledger snapshots and other names among them.
void BM_ListAutoBackups10000(benchmark::State& state) {
    zuno::testing::TempFolder folder{"zuno-bench-backups-folder"};
    const std::chrono::sys_days first{std::chrono::year{2000} / 1 / 1};
    for (int i = 0; i < 10'000; ++i) {
        const std::chrono::year_month_day day{first + std::chrono::days(i)};
        const std::string name = i % 10 == 9 ? "ledger-" + std::to_string(i) + ".csv"
                                             : backup::auto_backup_file_name(day);
        std::ofstream(folder / name) << "x";
    }
    zuno::bench::LoadPercentiles times;
    std::size_t listed = 0;
    for (auto _ : state)
        times.time([&] { listed = backup::list_auto_backups(folder.path()).size(); });
    times.report(state);
    state.counters["listed"] = static_cast<double>(listed);
}
BENCHMARK(BM_ListAutoBackups10000)->Unit(benchmark::kMillisecond)->Iterations(50)->UseRealTime();

}  // namespace
