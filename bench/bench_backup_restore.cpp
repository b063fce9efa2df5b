// Restoring a data backup of the 100,000-track library: the backup of the export benchmark's
// library (100,000 history rows, 500 playlists with 100,000 items in 20 folders, 100 labels with
// 50,000 links, 5,000 overrides) restored into a copy of the library without its user data, a
// fresh copy for every run. Goals: all sections p50 <= 3 s and p95 <= 5 s; the same backup again
// (everything already there) p95 <= 3 s. Also each section alone (the matching included) and
// the matching alone, and the peak resident memory. Every figure comes with the one-minute load
// average. The first writers (one edit, play, item and link at a time) run beside the faster
// ones, so the two compare in one run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "backup/restore_steps.hpp"
#include "backup_library.hpp"
#include "library_copy.hpp"
#include "percentiles.hpp"
#include "zuno/store/backup/backup_matches.hpp"
#include "zuno/store/backup/backup_restore.hpp"
#include "zuno/store/backup/backup_rows.hpp"
#include "zuno/testing/restore_reference.hpp"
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

// The faster writers, or the first ones (arg 1).
const store::backup::restore::SectionWriters& writers_for(std::int64_t arg) {
    static const store::backup::restore::SectionWriters faster{};
    return arg == 1 ? zuno::testing::kRestoreOneByOneWriters : faster;
}
const char* writers_name(std::int64_t arg) {
    return arg == 1 ? "one by one" : "faster";
}

store::backup::RestoreReport restore_or_throw(
    const store::Store& target, RestoreSections sections,
    const store::backup::restore::SectionWriters& writers = writers_for(0)) {
    auto report = store::backup::restore::restore_backup_rows_with(target, source_backup(),
                                                                   sections, writers);
    if (!report)
        throw std::runtime_error(report.error().debug());
    return *report;
}

void BM_BackupRestoreAllSections(benchmark::State& state) {
    const auto& doc = source_backup();
    const auto& writers = writers_for(state.range(0));
    state.SetLabel(writers_name(state.range(0)));
    zuno::bench::LoadPercentiles times;
    double peak = 0;
    store::backup::RestoreReport report;
    for (auto _ : state) {
        state.PauseTiming();
        const auto& target = empty_collections().fresh_copy();
        reset_peak_memory();
        state.ResumeTiming();
        times.time([&] { report = restore_or_throw(target, kAllSections, writers); });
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
    ->Arg(0)
    ->Arg(1)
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

// One section at a time on a fresh copy, the matching included; args: the section's place and
// the writers.
void BM_BackupRestoreOneSection(benchmark::State& state) {
    RestoreSections sections;
    bool* flags[] = {&sections.likes,  &sections.ratings,   &sections.overrides,
                     &sections.labels, &sections.playlists, &sections.history};
    const char* names[] = {"likes", "ratings", "overrides", "labels", "playlists", "history"};
    *flags[state.range(0)] = true;
    const auto& writers = writers_for(state.range(1));
    state.SetLabel(std::string(names[state.range(0)]) + ", " + writers_name(state.range(1)));
    zuno::bench::LoadPercentiles times;
    for (auto _ : state) {
        state.PauseTiming();
        const auto& target = empty_collections().fresh_copy();
        state.ResumeTiming();
        times.time([&] { restore_or_throw(target, sections, writers); });
    }
    times.report(state);
}
BENCHMARK(BM_BackupRestoreOneSection)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1}})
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
