// The time machine's report over the million-play library (ten years of history on the
// 100,000-track library), local days in Europe/Berlin. Goals (reported, not gated): a week
// p95 <= 30 ms, a month <= 50 ms, a year <= 400 ms, the whole history <= 2 s; the local days of
// a million sorted instants <= 50 ms. Each statement's share of one report is printed per period,
// with the load average before the figures.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "million_play_library.hpp"
#include "percentiles.hpp"
#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/core/time_machine/local_day.hpp"
#include "zuno/core/time_machine/time_machine_report.hpp"
#include "zuno/domain/wire/io.hpp"
#include "zuno/store/store.hpp"
#include "zuno/store/time_machine.hpp"

namespace {

namespace tmr = zuno::core::time_machine;
namespace hl = zuno::bench::history_library;
using Clock = std::chrono::steady_clock;

// When each statement of the pools started, for the per-statement times.
struct StatementStarts {
    std::mutex mutex;
    std::vector<std::pair<Clock::time_point, std::string>> starts;
    void record(std::string_view sql) {
        const std::lock_guard lock(mutex);
        starts.emplace_back(Clock::now(), std::string(sql.substr(0, 60)));
    }
};

struct TimeMachineLibrary {
    std::shared_ptr<StatementStarts> starts = std::make_shared<StatementStarts>();
    std::shared_ptr<zuno::core::catalog::CatalogStore> catalog;
    tmr::LocalZone zone = tmr::LocalZone::utc();

    TimeMachineLibrary() {
        zuno::store::OpenOptions options;
        auto log = starts;
        options.hooks.statement_observer = [log](std::string_view sql) { log->record(sql); };
        auto opened = zuno::store::open_store(hl::history_library_path(), options);
        hl::require(opened.has_value(), "open the million-play library");
        catalog = zuno::core::catalog::make_catalog_store(opened->store);
        catalog->now_ms = [] { return hl::kNowMs; };
        auto berlin = tmr::LocalZone::named("Europe/Berlin");
        hl::require(berlin.has_value(), "Europe/Berlin");
        zone = *berlin;
    }
    ~TimeMachineLibrary() { zuno::store::close_store_pools(catalog->store); }
};

TimeMachineLibrary& library() {
    static TimeMachineLibrary opened;
    return opened;
}

void print_load() {
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) == 3)
        std::fprintf(stderr, "load average: %.2f %.2f %.2f\n", load[0], load[1], load[2]);
}

// One report with the time from each statement's start to the next one's (the last to the end
// of the report), printed once per period.
void print_statement_times(const char* period, std::optional<std::int64_t> from_ms) {
    auto& lib = library();
    {
        const std::lock_guard lock(lib.starts->mutex);
        lib.starts->starts.clear();
    }
    const auto begin = Clock::now();
    auto report = tmr::build_time_machine_report(*lib.catalog, lib.zone, from_ms, std::nullopt);
    const auto end = Clock::now();
    hl::require(report.has_value(), "a report");
    const std::lock_guard lock(lib.starts->mutex);
    const auto& starts = lib.starts->starts;
    std::fprintf(stderr, "%s: %lld plays, report %.1f ms\n", period,
                 static_cast<long long>(report->plays),
                 std::chrono::duration<double, std::milli>(end - begin).count());
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const auto until = i + 1 < starts.size() ? starts[i + 1].first : end;
        std::fprintf(stderr, "  %7.1f ms  %s\n",
                     std::chrono::duration<double, std::milli>(until - starts[i].first).count(),
                     starts[i].second.c_str());
    }
}

void time_report(benchmark::State& state, const char* period, std::optional<std::int64_t> from_ms) {
    library();
    print_load();
    print_statement_times(period, from_ms);
    zuno::bench::LoadPercentiles times;
    std::int64_t plays = 0;
    for (auto _ : state) {
        times.time([&] {
            auto report = tmr::build_time_machine_report(*library().catalog, library().zone,
                                                         from_ms, std::nullopt);
            if (!report) {
                state.SkipWithError(report.error().message().c_str());
                return;
            }
            plays = report->plays;
            benchmark::DoNotOptimize(zuno::domain::wire::write_json(*report));
        });
    }
    times.report(state);
    state.counters["plays"] = static_cast<double>(plays);
}

void BM_time_machine_week(benchmark::State& state) {
    time_report(state, "week", hl::kNowMs - 7 * hl::kDayMs);
}
void BM_time_machine_month(benchmark::State& state) {
    time_report(state, "month", hl::kNowMs - 30 * hl::kDayMs);
}
void BM_time_machine_year(benchmark::State& state) {
    time_report(state, "year", hl::kNowMs - 365 * hl::kDayMs);
}
void BM_time_machine_all_history(benchmark::State& state) {
    time_report(state, "all history", std::nullopt);
}

// The local days of every play's start, in start order, as the report converts them.
void BM_local_day_parts_million_sorted(benchmark::State& state) {
    auto period = zuno::store::read_period(library().catalog->store, {});
    hl::require(period.has_value() && period->plays.size() >= 1'000'000, "a million plays");
    const auto* plays = &period->plays;
    print_load();
    zuno::bench::LoadPercentiles times;
    for (auto _ : state) {
        times.time([&] {
            tmr::LocalDayConverter convert(library().zone);
            std::int64_t sum = 0;
            for (const auto& play : *plays) {
                const auto parts = convert(play.started_at);
                sum += parts.day + parts.hour + parts.weekday;
            }
            benchmark::DoNotOptimize(sum);
        });
    }
    times.report(state);
    state.counters["instants"] = static_cast<double>(plays->size());
}

BENCHMARK(BM_time_machine_week)->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_time_machine_month)->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_time_machine_year)->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_time_machine_all_history)->Iterations(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_local_day_parts_million_sorted)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
