// The library health report over the 100,000-track library with health findings added to a
// copy (zuno/testing/health_library_extras.hpp): the whole `library_health_report` through the
// headless host (store, conversion and JSON), again as the first report of a store just opened,
// each of its five parts alone, the report's peak memory, and `missing_forget` of 10,000 ids.
// A second library with 20,000 same-tag pairs passes both duplicate candidate caps. Goals on the
// first: the report p50 <= 250 ms and p95 <= 500 ms, no part above 200 ms p95, the forget p95 <=
// 100 ms. The query plans of the statements are printed first; the load average is in the
// header Google Benchmark prints. The CPU column is the whole process's, so that it holds the
// work of the blocking pool's threads too.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "health/health_report_sql.hpp"
#include "lib/sqlite/connection.hpp"
#include "percentiles.hpp"
#include "query_plan.hpp"
#include "zuno/core/commands/health/health_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/store/health_report.hpp"
#include "zuno/testing/health_library_extras.hpp"
#include "zuno/testing/temp_folder.hpp"
#include "zuno/testing/track_library_builder.hpp"

namespace {

namespace stdfs = std::filesystem;
namespace store = zuno::store;
namespace ipc = zuno::core::ipc;
using store::sqlite::Connection;

// A kilobyte figure of /proc/self/status ("VmHWM", "VmRSS").
long status_kib(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.starts_with(prefix))
            return std::stol(line.substr(prefix.size()));
    return -1;
}

struct HealthLibrary {
    zuno::testing::TempFolder folder{"zuno-bench-health"};
    std::optional<Connection> db;  // beside the pools, for resetting between runs
    std::shared_ptr<const store::Store> store;
    ipc::HeadlessHost host;

    explicit HealthLibrary(bool many_tag_pairs) {
        const auto library = folder / "library.db";
        stdfs::copy_file(zuno::testing::track_library_path(), library);
        auto direct = Connection::open(library.string(), store::sqlite::OpenMode::ReadWrite);
        if (!direct)
            throw std::runtime_error(direct.error().text());
        db.emplace(std::move(*direct));
        zuno::testing::add_health_extras(*db, many_tag_pairs);
        auto opened = store::open_store(library);
        if (!opened)
            throw std::runtime_error(opened.error().debug());
        store = std::make_shared<const store::Store>(opened->store);
        auto state = std::make_shared<ipc::AppState>();
        state->store = store;
        host.app().states().manage(state);
        ipc::register_health_commands(host.router());
    }
    ~HealthLibrary() { store::close_store_pools(*store); }

    void print_plans() {
        namespace sql = store::health_sql;
        zuno::bench::print_query_plan(*db, "the issue total", sql::kIssueTotal);
        zuno::bench::print_query_plan(*db, "the issue rows", sql::kIssueRows);
        zuno::bench::print_query_plan(*db, "the missing total", sql::kMissingTotal);
        zuno::bench::print_query_plan(*db, "the missing rows", sql::kMissingRows);
        zuno::bench::print_query_plan(*db, "the duplicate candidate pass", sql::kCandidatePass);
        zuno::bench::print_query_plan(*db, "the candidate pass over a range of ids",
                                      sql::kCandidateRange);
        zuno::bench::print_query_plan(*db, "the members by id", sql::kMembersByIds);
        zuno::bench::print_query_plan(*db, "an incomplete page", sql::kIncompletePage);
        zuno::bench::print_query_plan(*db, "the incomplete scan of a range of ids",
                                      sql::kIncompleteRange);
        zuno::bench::print_query_plan(*db, "the missing per root", sql::kMissingPerRoot);
        zuno::bench::print_query_plan(*db, "the issues per root", sql::kIssuesPerRoot);
        zuno::bench::print_query_plan(*db, "the scan runs", sql::kScanRuns);
    }
};

HealthLibrary& library() {
    static HealthLibrary lib(false);
    static const bool printed = (lib.print_plans(), true);
    (void)printed;
    return lib;
}

HealthLibrary& many_pairs_library() {
    static HealthLibrary lib(true);
    return lib;
}

void whole_report(benchmark::State& state, HealthLibrary& lib) {
    zuno::bench::Percentiles times;
    std::size_t bytes = 0;
    for (auto _ : state) {
        times.time([&] {
            auto outcome = lib.host.invoke("library_health_report");
            if (!outcome.resolved())
                state.SkipWithError(outcome.json.c_str());
            bytes = outcome.json.size();
        });
    }
    times.report(state);
    state.counters["reply_kib"] = static_cast<double>(bytes) / 1024.0;
}

void BM_health_report_via_host(benchmark::State& state) {
    whole_report(state, library());
}
BENCHMARK(BM_health_report_via_host)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(20);

// The first report of a store just opened, as the first after the program's start: the pools'
// connections opened then (one each), the others on first use. The file itself stays in the
// system's page cache, as it is after the program's start has read it.
void BM_health_report_first_after_open(benchmark::State& state) {
    auto& lib = library();
    zuno::bench::Percentiles times;
    for (auto _ : state) {
        state.PauseTiming();
        auto opened = store::open_store(lib.folder / "library.db");
        if (!opened) {
            state.SkipWithError(opened.error().debug().c_str());
            break;
        }
        auto fresh = std::make_shared<const store::Store>(opened->store);
        auto app_state = std::make_shared<ipc::AppState>();
        app_state->store = fresh;
        ipc::HeadlessHost host;
        host.app().states().manage(app_state);
        ipc::register_health_commands(host.router());
        state.ResumeTiming();
        times.time([&] {
            auto outcome = host.invoke("library_health_report");
            if (!outcome.resolved())
                state.SkipWithError(outcome.json.c_str());
        });
        state.PauseTiming();
        store::close_store_pools(*fresh);
        state.ResumeTiming();
    }
    times.report(state);
}
BENCHMARK(BM_health_report_first_after_open)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(10);

void BM_health_report_via_host_20000_tag_pairs(benchmark::State& state) {
    whole_report(state, many_pairs_library());
}
BENCHMARK(BM_health_report_via_host_20000_tag_pairs)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(10);

// The peak of resident memory while one report is made, above the resident size before it.
void BM_health_report_peak_memory(benchmark::State& state) {
    auto& lib = library();
    long peak_kib = 0;
    for (auto _ : state) {
        {
            std::ofstream reset("/proc/self/clear_refs");
            reset << "5";  // the peak starts again from the present size
        }
        const long before = status_kib("VmRSS");
        auto outcome = lib.host.invoke("library_health_report");
        if (!outcome.resolved())
            state.SkipWithError(outcome.json.c_str());
        peak_kib = std::max(peak_kib, status_kib("VmHWM") - before);
    }
    state.counters["peak_growth_kib"] = static_cast<double>(peak_kib);
}
BENCHMARK(BM_health_report_peak_memory)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(3);

template <class Read>
void part(benchmark::State& state, Read read) {
    auto& lib = library();
    zuno::bench::Percentiles times;
    for (auto _ : state) {
        times.time([&] {
            auto done = read(*lib.store);
            if (!done)
                state.SkipWithError(done.error().debug().c_str());
            benchmark::DoNotOptimize(done);
        });
    }
    times.report(state);
}

void BM_health_part_issues(benchmark::State& state) {
    part(state, &store::read_health_issues);
}
void BM_health_part_missing(benchmark::State& state) {
    part(state, &store::read_health_missing);
}
void BM_health_part_duplicates(benchmark::State& state) {
    part(state, &store::read_health_duplicates);
}
void BM_health_part_incomplete(benchmark::State& state) {
    part(state, &store::read_health_incomplete);
}
void BM_health_part_roots(benchmark::State& state) {
    part(state, &store::read_health_roots);
}
BENCHMARK(BM_health_part_issues)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(20);
BENCHMARK(BM_health_part_missing)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(20);
BENCHMARK(BM_health_part_duplicates)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(20);
BENCHMARK(BM_health_part_incomplete)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(20);
BENCHMARK(BM_health_part_roots)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(20);

void BM_missing_forget_10000_ids(benchmark::State& state) {
    auto& lib = library();
    // Every id that ends in 07: the 1,000 missing tracks among 10,000.
    nlohmann::json ids = nlohmann::json::array();
    for (std::int64_t i = 0; i < 10'000; ++i)
        ids.push_back(i % 10 == 0 ? (i / 10) * 100 + 7 : i * 10 + 1);
    zuno::bench::Percentiles times;
    for (auto _ : state) {
        times.time([&] {
            auto outcome = lib.host.invoke("missing_forget", nlohmann::json{{"ids", ids}});
            if (!outcome.resolved() || outcome.value() != 800)
                state.SkipWithError(("forgot " + outcome.json).c_str());
        });
        state.PauseTiming();
        zuno::testing::check(
            lib.db->exec("UPDATE tracks SET forgotten_at = CASE WHEN id % 500 = 7 THEN "
                         "missing_since + 1 END WHERE missing_since IS NOT NULL"),
            "reset forgotten");
        state.ResumeTiming();
    }
    times.report(state);
}
BENCHMARK(BM_missing_forget_10000_ids)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(20);

}  // namespace
