// Smart playlists over a 100,000-track library: what a preview costs (the totals, then the first
// 50 rows) for four three-rule documents and the empty document under every sort, and the window
// of 10,000 ids. Each benchmark reports p50 and p95 in milliseconds and the one-minute load
// average.
#include <benchmark/benchmark.h>

#include "percentiles.hpp"

#include <string>
#include <vector>

#include "lib/sqlite/connection.hpp"
#include "lib/sqlite/rows.hpp"
#include "zuno/store/smart_playlists.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/smart_preview_documents.hpp"
#include "zuno/testing/track_library_builder.hpp"

namespace {

namespace store = zuno::store;
using zuno::domain::SmartRules;
using zuno::domain::SortBy;

// The library's newest additions are from December 2025.
constexpr std::int64_t kNow = 1'766'000'000'000;

struct Library {
    store::Store store;
    std::vector<SmartRules> documents;  // the four previews, then the empty document
};

Library& library() {
    static Library lib = [] {
        const auto path = zuno::testing::track_library_path();
        auto opened = store::open_store(path);
        if (!opened)
            throw std::runtime_error(opened.error().debug());
        auto db = store::sqlite::Connection::open(path.string(), store::sqlite::OpenMode::ReadOnly);
        if (!db)
            throw std::runtime_error(db.error().text());
        auto documents = zuno::testing::smart_preview_documents(*db);
        return Library{std::move(opened->store), std::move(documents)};
    }();
    return lib;
}

using Percentiles = zuno::bench::LoadPercentiles;

const store::SmartClock kClock = [] { return kNow; };

// Range 0: the document (0 to 3 the previews, 4 the empty document); range 1: the sort.
void BM_Preview(benchmark::State& state) {
    SmartRules rules = library().documents.at(static_cast<std::size_t>(state.range(0)));
    rules.sort.by = static_cast<SortBy>(state.range(1));
    auto& pool = *library().store.reader;
    Percentiles p;
    std::int64_t matches = 0;
    for (auto _ : state) {
        p.time([&] {
            const auto totals = store::smart_playlist_totals(pool, rules, kClock);
            const auto rows = store::smart_playlist_rows(pool, rules, 0, 50, kClock);
            if (!totals || !rows) {
                state.SkipWithError("the preview failed");
                return;
            }
            matches = totals->tracks;
            benchmark::DoNotOptimize(rows->size());
        });
    }
    state.counters["matches"] = static_cast<double>(matches);
    p.report(state);
}
BENCHMARK(BM_Preview)
    ->ArgNames({"doc", "sort"})
    ->ArgsProduct({benchmark::CreateDenseRange(0, 4, 1), benchmark::CreateDenseRange(0, 8, 1)})
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

// The window of 10,000 ids of the empty document (every present track) and of the any-document,
// under each sort.
void BM_IdsWindow(benchmark::State& state) {
    SmartRules rules = library().documents.at(static_cast<std::size_t>(state.range(0)));
    rules.sort.by = static_cast<SortBy>(state.range(1));
    auto& pool = *library().store.reader;
    Percentiles p;
    for (auto _ : state) {
        p.time([&] {
            const auto ids = store::smart_playlist_track_ids(pool, rules, 0, 10'000, kClock);
            if (!ids) {
                state.SkipWithError(ids.error().debug().c_str());
                return;
            }
            benchmark::DoNotOptimize(ids->size());
        });
    }
    p.report(state);
}
BENCHMARK(BM_IdsWindow)
    ->ArgNames({"doc", "sort"})
    ->ArgsProduct({{3, 4}, benchmark::CreateDenseRange(0, 8, 1)})
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace
