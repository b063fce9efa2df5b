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

#include "backup_library.hpp"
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
using zuno::bench::full_history_library;
using zuno::bench::Library;
using zuno::bench::peak_memory_mb;
using zuno::bench::reset_peak_memory;
using zuno::bench::trimmed_library;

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
