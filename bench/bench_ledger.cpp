// The library ledger over the 100,000-track library (given file keys, which the library file
// lacks): the first synchronisation, an unchanged second one, one after 1,000 changed tracks,
// the staleness check, and one daily snapshot of the 100,000 rows. Goals: a sync after 1,000
// changes under 3 s, the staleness check under 100 ms. The query plans of the statements are
// printed first.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "lib/sqlite/connection.hpp"
#include "query_plan.hpp"
#include "zuno/core/ledger/daily_snapshot.hpp"
#include "zuno/core/ledger/ledger_snapshots.hpp"
#include "zuno/store/ledger.hpp"
#include "zuno/store/sync_store.hpp"
#include "zuno/testing/temp_folder.hpp"
#include "zuno/testing/track_library_builder.hpp"

namespace {

namespace stdfs = std::filesystem;
namespace store = zuno::store;
namespace ledger = zuno::core::ledger;
using store::sqlite::Connection;

// Turns a failed statement into an exception with the name of the step in front. Nothing here
// catches it, so a broken setup ends the run instead of giving a false time.
void check(const std::expected<void, store::sqlite::Error>& done, const char* what) {
    if (!done)
        throw std::runtime_error(std::string(what) + ": " + done.error().text());
}

// The database all benchmarks here share, with a direct connection beside the store. The folder is
// declared first and so destroyed last, after the connection and the store that use files in it.
struct Library {
    zuno::testing::TempFolder folder{"zuno-bench-ledger"};
    zuno::core::ipc::AppFolders folders;
    store::Store store;
    std::shared_ptr<store::SyncStore> sync;
    std::optional<Connection> db;  // beside the pools, for changing tracks between runs
    // A clock of the benchmark's own, moved on by 1000 for each sync, so that the order of changes
    // and syncs does not depend on the system time.
    std::int64_t now = 1'800'000'000'000;
    int round = 0;

    Library() {
        folders.config = folder / "config";
        folders.backups = folders.config / "backups";
        stdfs::create_directories(folders.backups);
        const auto library = folders.config / "library.db";
        // Work is done on a copy, as the runs rewrite titles and keys and empty the ledger.
        stdfs::copy_file(zuno::testing::track_library_path(), library);
        auto direct = Connection::open(library.string(), store::sqlite::OpenMode::ReadWrite);
        if (!direct)
            throw std::runtime_error(direct.error().text());
        db.emplace(std::move(*direct));
        // WAL lets readers continue while another connection writes. Each key is the id times a
        // constant as 16 hexadecimal digits, so different ids get different keys: id 1 becomes
        // 000000009e3779b1.
        check(db->exec("PRAGMA journal_mode = WAL; UPDATE tracks SET file_key = printf('%016x', "
                       "id * 2654435761)"),
              "file keys");
        auto opened = store::open_store(library);
        if (!opened)
            throw std::runtime_error(opened.error().debug());
        store = opened->store;
        sync = store::make_sync_store(store);
        // This text is only explained, not run for a result. COALESCE turns the maximum of an
        // empty ledger into 0, so that the comparisons still work instead of yielding null.
        zuno::bench::print_query_plan(
            *db, "the staleness check",
            "SELECT EXISTS (SELECT 1 FROM tracks t, (SELECT COALESCE(MAX(last_seen_at), 0) "
            "AS seen FROM library_ledger) l WHERE (t.updated_at > l.seen OR t.added_at > "
            "l.seen OR COALESCE(t.missing_since, 0) > l.seen) AND t.file_key IS NOT NULL AND "
            "t.file_key <> '')");
        zuno::bench::print_query_plan(
            *db, "the forget step",
            "UPDATE library_ledger SET status = 'forgotten' WHERE status <> 'forgotten' "
            "AND NOT EXISTS (SELECT 1 FROM tracks t WHERE t.file_key = "
            "library_ledger.file_key)");
    }

    std::uint64_t sync_now() {
        // The clock moves before the sync, so each sync is later than the change made at now + 1
        // after the sync before it.
        auto changed = store::sync_library_ledger_at(store, now += 1000);
        if (!changed)
            throw std::runtime_error(changed.error().debug());
        return *changed;
    }

    // 1,000 tracks get a new title, as a rescan that found them retagged would leave them.
    void change_tracks() {
        // The round number goes into the title, so that each call writes titles that differ from
        // the last ones; with a fixed title a second call would leave the same text. Every
        // hundredth id out of 100,000 gives the 1,000 tracks, and now + 1 lies after the last sync
        // and before the next.
        ++round;
        check(
            db->run("UPDATE tracks SET title = ?1 || ' ' || id, updated_at = ?2 WHERE id % 100 = 0",
                    fmt::format("Retitled {}", round), now + 1),
            "change");
    }
};

Library& library() {
    // Built on first use and then kept for the whole run, so one benchmark finds the state another
    // left. That is why those that need a ledger in step sync once before their loop.
    static Library lib;
    return lib;
}

void report(benchmark::State& state, std::uint64_t changed) {
    state.counters["changed_rows"] = static_cast<double>(changed);
}

void BM_FirstSync(benchmark::State& state) {
    auto& lib = library();
    std::uint64_t changed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Emptied outside the timing in every iteration; otherwise only the first would be a first
        // sync.
        check(lib.db->exec("DELETE FROM library_ledger"), "empty ledger");
        state.ResumeTiming();
        changed = lib.sync_now();
    }
    report(state, changed);
}
BENCHMARK(BM_FirstSync)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_UnchangedSync(benchmark::State& state) {
    auto& lib = library();
    // Brings the ledger up to date untimed, also when a filter runs this benchmark alone.
    lib.sync_now();
    std::uint64_t changed = 0;
    for (auto _ : state)
        changed = lib.sync_now();
    report(state, changed);
}
BENCHMARK(BM_UnchangedSync)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_SyncAfter1000Changes(benchmark::State& state) {
    auto& lib = library();
    lib.sync_now();
    std::uint64_t changed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration needs its own changes, since the sync that follows uses them up.
        lib.change_tracks();
        state.ResumeTiming();
        changed = lib.sync_now();
    }
    report(state, changed);
}
BENCHMARK(BM_SyncAfter1000Changes)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_LedgerNeedsSync(benchmark::State& state) {
    auto& lib = library();
    lib.sync_now();
    bool needed = true;
    for (auto _ : state) {
        auto answer = store::ledger_needs_sync(lib.store);
        if (!answer)
            throw std::runtime_error(answer.error().debug());
        needed = *answer;
    }
    // Shows which answer was timed: 0 means that the check found nothing to do after the sync
    // above.
    state.counters["needed"] = needed ? 1 : 0;
}
BENCHMARK(BM_LedgerNeedsSync)->Unit(benchmark::kMillisecond)->UseRealTime();

// The snapshot decision of a day without a snapshot: the rows read, the CSV built and written
// through a temporary file, the folder listed and pruned.
void BM_DailySnapshot(benchmark::State& state) {
    auto& lib = library();
    lib.sync_now();
    zuno::core::runtime::BlockingPool pool;
    const ledger::LocalDayClock clock;
    // The name is worked out once, before the loop, so the run has to begin and end on the same
    // day.
    const auto file = lib.folders.backups / ledger::ledger_snapshot_file_name(clock.today());
    for (auto _ : state) {
        state.PauseTiming();
        // Without today's file the snapshot is due again. In the first iteration there may be
        // none, which remove accepts without an error.
        stdfs::remove(file);
        state.ResumeTiming();
        ledger::snapshot_ledger_if_due(1, {lib.folders, *lib.sync, pool, clock, 30, {}});
    }
    // The call's outcome is not looked at in the loop, so the file itself is the proof that a
    // snapshot was made.
    if (!stdfs::exists(file))
        state.SkipWithError("no snapshot was written");
    else
        state.counters["file_mb"] = static_cast<double>(stdfs::file_size(file)) / 1e6;
}
BENCHMARK(BM_DailySnapshot)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
