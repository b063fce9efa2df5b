// Restoring a data backup of the 100,000-track library: the backup of the export benchmark's
// library (100,000 history rows, 500 playlists with 100,000 items in 20 folders, 100 labels with
// 50,000 links, 5,000 overrides) restored into a copy of the library without its user data, a
// fresh copy for every run. Goals: all sections p50 <= 3 s and p95 <= 5 s; the same backup again
// (everything already there) p95 <= 3 s. Also each section alone (the matching included) and
// the matching alone, and the peak resident memory. Every figure comes with the one-minute load
// average.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "backup_library.hpp"
#include "library_copy.hpp"
#include "percentiles.hpp"
#include "zuno/store/backup/backup_matches.hpp"
#include "zuno/store/backup/backup_restore.hpp"
#include "zuno/store/backup/backup_rows.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace {

namespace stdfs = std::filesystem;
namespace store = zuno::store;
using store::backup::RestoreSections;
using zuno::bench::check;
using zuno::bench::peak_memory_mb;
using zuno::bench::reset_peak_memory;

constexpr RestoreSections kAllSections{true, true, true, true, true, true};

// The export benchmark's backup, read once.
const store::backup::BackupDoc& source_backup() {
    static const store::backup::BackupDoc doc = [] {
        store::backup::BackupDoc built;
        auto done =
            store::backup::export_backup_rows(zuno::bench::trimmed_library().store, built, true);
        if (!done)
            throw std::runtime_error(done.error().debug());
        return built;
    }();
    return doc;
}

// The 100,000-track library with its user data removed, made once; each run restores into a
// copy of it.
class EmptyCollections {
  public:
    EmptyCollections() {
        auto db = zuno::bench::copy_track_library(pristine_);
        check(db.exec("PRAGMA journal_mode = WAL"), "wal");
        check(db.exec("DELETE FROM favorites; DELETE FROM ratings; DELETE FROM metadata_overrides;"
                      " DELETE FROM label_tracks; DELETE FROM label_albums; DELETE FROM labels;"
                      " DELETE FROM playlist_items; DELETE FROM playlists;"
                      " DELETE FROM playlist_folders; DELETE FROM play_events"),
              "user data");
        check(db.exec("PRAGMA wal_checkpoint(TRUNCATE)"), "checkpoint");
    }

    // A store over a fresh copy; closed and deleted by the next call or the destructor.
    const store::Store& fresh_copy() {
        close();
        stdfs::copy_file(pristine_, copy_, stdfs::copy_options::overwrite_existing);
        store_ = zuno::bench::open_bench_store(copy_);
        return *store_;
    }
    ~EmptyCollections() { close(); }

  private:
    void close() {
        if (store_)
            store::close_store_pools(*store_);
        store_.reset();
        for (const char* suffix : {"", "-wal", "-shm"})
            stdfs::remove(copy_.string() + suffix);
    }

    zuno::testing::TempFolder folder_{"zuno-bench-restore"};
    stdfs::path pristine_ = folder_.path() / "pristine.db";
    stdfs::path copy_ = folder_.path() / "library.db";
    std::optional<store::Store> store_;
};

EmptyCollections& empty_collections() {
    static EmptyCollections library;
    return library;
}

store::backup::RestoreReport restore_or_throw(const store::Store& target,
                                              RestoreSections sections) {
    auto report = store::backup::restore_backup_rows(target, source_backup(), sections);
    if (!report)
        throw std::runtime_error(report.error().debug());
    return *report;
}

void BM_BackupRestoreAllSections(benchmark::State& state) {
    const auto& doc = source_backup();
    zuno::bench::LoadPercentiles times;
    double peak = 0;
    store::backup::RestoreReport report;
    for (auto _ : state) {
        state.PauseTiming();
        const auto& target = empty_collections().fresh_copy();
        reset_peak_memory();
        state.ResumeTiming();
        times.time([&] { report = restore_or_throw(target, kAllSections); });
        peak = std::max(peak, peak_memory_mb());
    }
    times.report(state);
    state.counters["peak_rss_mb"] = peak;
    state.counters["history_added"] = static_cast<double>(report.history_added);
    state.counters["items_added"] = static_cast<double>(report.playlist_items_added);
    state.counters["unmatched"] = static_cast<double>(report.skipped_unmatched);
    state.counters["doc_tracks"] = static_cast<double>(doc.tracks.size());
}
BENCHMARK(BM_BackupRestoreAllSections)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->UseRealTime();

// Restored once outside the timing, then again: everything is there already.
void BM_BackupRestoreAgain(benchmark::State& state) {
    const auto& target = empty_collections().fresh_copy();
    restore_or_throw(target, kAllSections);
    zuno::bench::LoadPercentiles times;
    std::uint64_t added = 0;
    for (auto _ : state) {
        times.time([&] {
            const auto report = restore_or_throw(target, kAllSections);
            added = report.likes_added + report.ratings_added + report.overrides_added +
                    report.label_assignments_added + report.playlist_items_added +
                    report.history_added;
        });
    }
    times.report(state);
    state.counters["added"] = static_cast<double>(added);
}
BENCHMARK(BM_BackupRestoreAgain)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// One section at a time on a fresh copy, the matching included; arg: the section's place.
void BM_BackupRestoreOneSection(benchmark::State& state) {
    RestoreSections sections;
    bool* flags[] = {&sections.likes,  &sections.ratings,   &sections.overrides,
                     &sections.labels, &sections.playlists, &sections.history};
    const char* names[] = {"likes", "ratings", "overrides", "labels", "playlists", "history"};
    *flags[state.range(0)] = true;
    state.SetLabel(names[state.range(0)]);
    zuno::bench::LoadPercentiles times;
    for (auto _ : state) {
        state.PauseTiming();
        const auto& target = empty_collections().fresh_copy();
        state.ResumeTiming();
        times.time([&] { restore_or_throw(target, sections); });
    }
    times.report(state);
}
BENCHMARK(BM_BackupRestoreOneSection)
    ->DenseRange(0, 5)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// The matching alone, on a read connection of a fresh copy.
void BM_BackupRestoreMatching(benchmark::State& state) {
    const auto& target = empty_collections().fresh_copy();
    zuno::bench::LoadPercentiles times;
    for (auto _ : state) {
        times.time([&] {
            auto matches = store::backup::build_backup_matches(target, source_backup());
            if (!matches)
                throw std::runtime_error(matches.error().debug());
            benchmark::DoNotOptimize(matches->tracks.size());
        });
    }
    times.report(state);
}
BENCHMARK(BM_BackupRestoreMatching)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
