// The catalogue's lookups over the 100,000-track library: the track about to play by id, the
// rows of 500 ids, and each smart-shuffle mode answered as the command answers it (every
// candidate as a Track, written as one JSON array). Goals: find_track_by_id p95 <= 1 ms,
// load_track_rows of 500 p95 <= 10 ms; smart shuffle reads every present track and has none.
// Each benchmark reports p50 and p95 in milliseconds; the load average is in the header Google
// Benchmark prints.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include "percentiles.hpp"

#include <algorithm>
#include <chrono>
#include <random>

#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/core/catalog/track_lookups.hpp"
#include "zuno/domain/wire/io.hpp"
#include "zuno/testing/track_library_builder.hpp"

namespace {

namespace catalog = zuno::core::catalog;
namespace store = zuno::store;

constexpr std::int64_t kTracks = 100'000;

catalog::CatalogStore& library() {
    static std::shared_ptr<catalog::CatalogStore> lib = [] {
        auto opened = store::open_store(zuno::testing::track_library_path());
        if (!opened)
            throw std::runtime_error(opened.error().debug());
        return catalog::make_catalog_store(std::move(opened->store));
    }();
    return *lib;
}

using Percentiles = zuno::bench::Percentiles;

// The largest resident set of the process so far, in MiB.
double max_rss_mib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_FindTrackById(benchmark::State& state) {
    library();
    std::mt19937_64 random(11);
    Percentiles p;
    for (auto _ : state) {
        const auto id = static_cast<std::int64_t>(random() % kTracks) + 1;
        p.time([&] {
            auto found = catalog::find_track_by_id(library(), id);
            if (!found && found.error().code() != "TRACK_NOT_FOUND")
                state.SkipWithError(found.error().message().c_str());
            benchmark::DoNotOptimize(found);
        });
    }
    p.report(state);
}
BENCHMARK(BM_FindTrackById)->Iterations(5'000)->Unit(benchmark::kMicrosecond);

void BM_LoadTrackRows500(benchmark::State& state) {
    library();
    std::mt19937_64 random(12);
    Percentiles p;
    std::vector<std::int64_t> ids(500);
    for (auto _ : state) {
        for (auto& id : ids)
            id = static_cast<std::int64_t>(random() % kTracks) + 1;
        p.time([&] {
            auto rows = catalog::load_track_rows(library(), ids);
            if (!rows)
                state.SkipWithError(rows.error().message().c_str());
            benchmark::DoNotOptimize(rows);
        });
    }
    p.report(state);
}
BENCHMARK(BM_LoadTrackRows500)->Iterations(200)->Unit(benchmark::kMillisecond);

// What get_smart_shuffle does for a mode: the pick, then the whole answer as JSON text.
void BM_GetSmartShuffle(benchmark::State& state) {
    const auto mode = static_cast<zuno::domain::ShuffleMode>(state.range(0));
    library();
    const double rss_before = max_rss_mib();
    Percentiles p;
    std::size_t tracks = 0;
    std::size_t reply_bytes = 0;
    for (auto _ : state) {
        p.time([&] {
            auto picked = library().smart_shuffle->smart_shuffle_tracks(mode);
            if (!picked) {
                state.SkipWithError(picked.error().message().c_str());
                return;
            }
            const auto reply = zuno::domain::wire::write_json(*picked);
            tracks = picked->size();
            reply_bytes = reply.size();
            benchmark::DoNotOptimize(reply);
        });
    }
    state.counters["tracks"] = static_cast<double>(tracks);
    state.counters["reply_MiB"] = static_cast<double>(reply_bytes) / (1024.0 * 1024.0);
    state.counters["rss_growth_MiB"] = max_rss_mib() - rss_before;
    p.report(state);
}
BENCHMARK(BM_GetSmartShuffle)->DenseRange(0, 3)->Iterations(6)->Unit(benchmark::kMillisecond);

}  // namespace
