// The track list and inspector reads over the 100,000-track library, each as its command does it
// (store reads, conversion to the wire rows, the JSON reply): a page with its total for each sort
// at the start and at two deep offsets and with a search, beside the older two-step page (the ids,
// then the rows of those ids); 10,000 ids; the rows of 500 ids; one track's details; one cover's
// accents. Each benchmark reports p50 and p95 in milliseconds. The page with its total and the
// 10,000 ids also run through the catalogue index, current on the same file (last argument 1),
// beside the statements (0), with the load average.
#include <benchmark/benchmark.h>

#include "library_copy.hpp"
#include "percentiles.hpp"

#include <algorithm>
#include <chrono>
#include <random>

#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/core/catalog/track_details.hpp"
#include "zuno/core/catalog/track_lookups.hpp"
#include "zuno/domain/track_page.hpp"
#include "zuno/store/catalog_index.hpp"
#include "zuno/store/cover_accent.hpp"
#include "zuno/store/track_details.hpp"
#include "zuno/store/track_query.hpp"
#include "zuno/testing/track_library_builder.hpp"

namespace {

using zuno::domain::SortDirDto;
using zuno::domain::TrackPageArgs;
using zuno::domain::TrackSortDto;
namespace store = zuno::store;
namespace catalog = zuno::core::catalog;

std::shared_ptr<catalog::CatalogStore>& browse_library() {
    static std::shared_ptr<catalog::CatalogStore> lib = [] {
        auto opened = store::open_store(zuno::testing::track_library_path());
        if (!opened)
            throw std::runtime_error(opened.error().debug());
        return catalog::make_catalog_store(std::move(opened->store));
    }();
    return lib;
}

// The same file opened again with its catalogue index started and read.
std::shared_ptr<catalog::CatalogStore>& indexed_browse_library() {
    static std::shared_ptr<catalog::CatalogStore> lib = catalog::make_catalog_store(
        zuno::bench::open_indexed_bench_store(zuno::testing::track_library_path()));
    return lib;
}

using BrowsePercentiles = zuno::bench::Percentiles;
using IndexPercentiles = zuno::bench::LoadPercentiles;

TrackPageArgs browse_request(TrackSortDto sort, std::int64_t offset, std::int64_t limit,
                             std::optional<std::string> text = std::nullopt) {
    TrackPageArgs args;
    args.sort = sort;
    args.dir = SortDirDto::Asc;
    args.offset = offset;
    args.limit = limit;
    args.filter.text = std::move(text);
    return args;
}

// range(0): the sort; range(1): 0 the first page, 1 offset 50,000, 2 offset 99,000, 3 the first
// page of a 3-character search.
TrackPageArgs page_case(benchmark::State& state) {
    const auto sort = static_cast<TrackSortDto>(state.range(0));
    switch (state.range(1)) {
        case 1:
            return browse_request(sort, 50'000, 500);
        case 2:
            return browse_request(sort, 99'000, 500);
        case 3:
            return browse_request(sort, 0, 500, "bra");
        default:
            return browse_request(sort, 0, 500);
    }
}

// The page and its total in one call, as tracks_page answers: range(2) 0 through the statements,
// 1 through the catalogue index.
void BM_TracksPage(benchmark::State& state) {
    const auto args = page_case(state);
    const bool through_index = state.range(2) != 0;
    auto& lib = through_index ? *indexed_browse_library() : *browse_library();
    IndexPercentiles p;
    std::int64_t total = 0;
    for (auto _ : state) {
        p.time([&] {
            auto page = through_index ? store::query_track_page(lib.store, args)
                                      : store::query_track_page(*lib.store.reader, args);
            if (!page) {
                state.SkipWithError(page.error().debug().c_str());
                return;
            }
            zuno::domain::TrackPageDto dto;
            for (auto& row : page->rows)
                dto.rows.push_back(catalog::to_track_row_dtos(std::move(row)));
            dto.total = total = page->total;
            benchmark::DoNotOptimize(zuno::domain::wire::write_json(dto));
        });
    }
    state.counters["total"] = static_cast<double>(total);
    p.report(state);
}

// The same window as ids, then the rows of those ids (no total).
void BM_IdsThenRows(benchmark::State& state) {
    const auto args = page_case(state);
    auto& lib = *browse_library();
    BrowsePercentiles p;
    for (auto _ : state) {
        p.time([&] {
            auto ids = store::query_track_ids(*lib.store.reader, args);
            if (!ids) {
                state.SkipWithError(ids.error().debug().c_str());
                return;
            }
            auto rows = store::track_rows_by_ids(lib.store, *ids);
            if (!rows)
                state.SkipWithError(rows.error().debug().c_str());
            benchmark::DoNotOptimize(rows);
        });
    }
    p.report(state);
}

const std::vector<std::vector<std::int64_t>> kPageCases = {benchmark::CreateDenseRange(0, 7, 1),
                                                           {0, 1, 2, 3}};
BENCHMARK(BM_TracksPage)
    ->ArgsProduct({kPageCases[0], kPageCases[1], {0, 1}})
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdsThenRows)->ArgsProduct(kPageCases)->Iterations(20)->Unit(benchmark::kMillisecond);

// range(0): 0 through the statements, 1 through the catalogue index.
void BM_TracksIds10k(benchmark::State& state) {
    const bool through_index = state.range(0) != 0;
    auto& lib = through_index ? *indexed_browse_library() : *browse_library();
    std::mt19937_64 random(5);
    IndexPercentiles p;
    for (auto _ : state) {
        const auto offset = static_cast<std::int64_t>(random() % 90'000);
        p.time([&] {
            const auto args = browse_request(TrackSortDto::Artist, offset, 10'000);
            auto ids = through_index ? store::query_track_ids(lib.store, args)
                                     : store::query_track_ids(*lib.store.reader, args);
            if (!ids) {
                state.SkipWithError(ids.error().debug().c_str());
                return;
            }
            benchmark::DoNotOptimize(zuno::domain::wire::write_json(*ids));
        });
    }
    p.report(state);
}
BENCHMARK(BM_TracksIds10k)->Arg(0)->Arg(1)->Iterations(30)->Unit(benchmark::kMillisecond);

void BM_TracksByIds500(benchmark::State& state) {
    auto& lib = *browse_library();
    std::mt19937_64 random(6);
    BrowsePercentiles p;
    for (auto _ : state) {
        std::vector<std::int64_t> ids(500);
        for (auto& id : ids)
            id = static_cast<std::int64_t>(random() % 100'000) + 1;
        p.time([&] {
            auto rows = catalog::load_track_rows(lib, ids);
            if (!rows) {
                state.SkipWithError(rows.error().message().c_str());
                return;
            }
            benchmark::DoNotOptimize(zuno::domain::wire::write_json(*rows));
        });
    }
    p.report(state);
}
BENCHMARK(BM_TracksByIds500)->Iterations(50)->Unit(benchmark::kMillisecond);

void BM_TrackDetails(benchmark::State& state) {
    auto& lib = *browse_library();
    std::mt19937_64 random(7);
    BrowsePercentiles p;
    for (auto _ : state) {
        const auto id = static_cast<std::int64_t>(random() % 100'000) + 1;
        p.time([&] {
            auto row = store::find_track_details(lib.store, id);
            auto stats = store::load_track_play_stats(lib.store, id);
            auto sources = store::track_lyrics_sources(lib.store, id);
            if (!row || !*row || !stats || !sources) {
                state.SkipWithError("a details read failed");
                return;
            }
            benchmark::DoNotOptimize(zuno::domain::wire::write_json(
                catalog::build_track_details(std::move(**row), *stats, std::move(*sources))));
        });
    }
    p.report(state);
}
BENCHMARK(BM_TrackDetails)->Iterations(200)->Unit(benchmark::kMillisecond);

void BM_CoverAccent(benchmark::State& state) {
    auto& lib = *browse_library();
    auto db = store::sqlite::Connection::open(zuno::testing::track_library_path().string(),
                                              store::sqlite::OpenMode::ReadOnly);
    std::vector<std::string> hashes;
    if (db) {
        auto rows = db->prepare("SELECT hash FROM covers ORDER BY hash LIMIT 200");
        while (rows && rows->step().value_or(false))
            hashes.push_back(rows->text_at(0).value_or(""));
    }
    if (hashes.empty()) {
        state.SkipWithError("no covers");
        return;
    }
    std::size_t i = 0;
    BrowsePercentiles p;
    for (auto _ : state) {
        const auto& hash = hashes[i++ % hashes.size()];
        p.time([&] { benchmark::DoNotOptimize(store::find_cover_accent(lib.store, hash)); });
    }
    p.report(state);
}
BENCHMARK(BM_CoverAccent)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace
