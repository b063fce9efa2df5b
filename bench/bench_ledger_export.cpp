// export_ledger of a 100,000-row ledger through the headless host, as CSV and as JSON, with a
// scripted save dialog answering a path outside the program's folders: the time from the call
// to its answer and the process's peak resident set after the runs (goal: under 2 s a call).
// The load average is in the header Google Benchmark prints.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "lib/sqlite/connection.hpp"
#include "zuno/core/commands/ledger/ledger_commands.hpp"
#include "zuno/core/dialogs/scripted_dialog_service.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/librarysync/library_syncer.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace {

namespace core = zuno::core;
namespace stdfs = std::filesystem;
using nlohmann::json;

// Linux gives ru_maxrss in KiB, so 262144 becomes 256 MiB. It is the highest value since the
// process began and never falls, so the figure of a later benchmark includes the peak of those
// before it.
double peak_rss_mib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// 100,000 rows, one in ten missing and one in twenty forgotten.
void fill_ledger(const stdfs::path& library) {
    // The library_ledger table must exist already, so the store has to be opened on this path
    // first.
    auto db = zuno::store::sqlite::Connection::open(library.string(),
                                                    zuno::store::sqlite::OpenMode::ReadWrite);
    if (!db)
        throw std::runtime_error(db.error().text());
    // The recursive query counts i from 1 to 100,000 and one statement inserts every row. The
    // first matching CASE branch wins: 20 is divisible by both 20 and 10 and becomes forgotten, 10
    // becomes missing. That makes 5,000 forgotten, 5,000 missing and 90,000 present rows.
    auto done = db->exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
        "INSERT INTO library_ledger (file_key, last_path, title, artists, album, album_artist, "
        "year, duration_ms, first_seen_at, last_seen_at, status) SELECT printf('%016x', i), "
        "printf('/music/Artist %d/Album %d/%02d Song %d.flac', i % 500, i % 5000, i % 20, i), "
        "printf('Song %d', i), printf('Artist %d', i % 500), printf('Album %d', i % 5000), "
        "printf('Artist %d', i % 500), 1990 + i % 30, 180000 + i, 1700000000000, "
        "1700000000000 + i, CASE WHEN i % 20 = 0 THEN 'forgotten' WHEN i % 10 = 0 THEN "
        "'missing' ELSE 'present' END FROM n");
    if (!done)
        throw std::runtime_error(done.error().text());
}

// The format is used twice, as the command's argument and as the extension of the exported file.
// Each format gets a new folder and a newly filled ledger.
void BM_ExportLedger(benchmark::State& state, const char* format) {
    zuno::testing::TempFolder folder;
    auto folders = std::make_shared<core::ipc::AppFolders>();
    folders->config = folder.path() / "config";
    folders->local = folder.path() / "local";
    folders->logs = folder.path() / "logs";
    folders->backups = folders->config / "backups";
    // The folders come before the store, because SQLite creates a database file but not the folder
    // it lies in.
    for (const auto& made : {folders->config, folders->local, folders->logs}) {
        stdfs::create_directories(made);
    }
    const auto out = folder.path() / "out";
    stdfs::create_directories(out);
    auto opened = zuno::store::open_store(folders->library_db());
    if (!opened) {
        state.SkipWithError("cannot open library.db");
        return;
    }
    fill_ledger(folders->library_db());
    const auto target = out / (std::string("ledger.") + format);
    {
        // The inner block ends the host and the states that hold copies of the store before the
        // pools are closed below.
        core::ipc::HeadlessHost host;
        auto dialogs = std::make_shared<core::dialogs::ScriptedDialogService>();
        auto app_state = std::make_shared<core::ipc::AppState>();
        app_state->folders = folders;
        app_state->store = std::make_shared<const zuno::store::Store>(opened->store);
        app_state->settings =
            std::make_shared<core::SettingsService>(opened->store, zuno::domain::Settings{});
        app_state->library_sync = std::make_shared<core::librarysync::LibrarySyncer>();
        // A plain pointer into the host, which does not keep it alive; the host must outlast the
        // syncer's use of it.
        app_state->library_sync->runtime = &host.runtime();
        host.app().states().manage(app_state);
        // The cast hands the dialogs over under the interface type, not as the scripted class.
        host.app().states().manage(std::shared_ptr<core::dialogs::DialogService>(dialogs));
        core::ipc::register_ledger_commands(host.router());
        const json args{{"format", format}, {"filter", "all"}};
        for (auto _ : state) {
            // One scripted answer is queued for each call, before the clock starts.
            dialogs->push(core::dialogs::DialogStep::choose(target));
            const auto started = std::chrono::steady_clock::now();
            const auto outcome = host.invoke("export_ledger", args, {}, std::chrono::seconds(120));
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
            // Any reply but true stops the run with that reply as the error text. It breaks out
            // instead of returning, so the pools are still closed at the end.
            if (outcome.json != "true") {
                state.SkipWithError(outcome.json.c_str());
                break;
            }
            // With UseManualTime this span is the only time that counts, which keeps the queueing
            // of the dialog's answer out.
            state.SetIterationTime(took.count());
        }
        // Every iteration exports to the same path, so this is the size of the last file.
        state.counters["bytes"] = static_cast<double>(stdfs::file_size(target));
        state.counters["peak_rss_mib"] = peak_rss_mib();
    }
    zuno::store::close_store_pools(opened->store);
}

// The first word names the case in the output and the string is passed on as the format.
BENCHMARK_CAPTURE(BM_ExportLedger, csv, "csv")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_ExportLedger, json, "json")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
