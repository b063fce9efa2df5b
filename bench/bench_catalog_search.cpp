// Search and the whole-library lists over the 100,000-track library. `search` is timed as its
// command answers (the checks, the id query, the rows, the grouping and the JSON text) for
// queries of 3 or more characters, of one letter and with a misspelling; beside each, the
// track query alone with the same arguments, so that the store's share and the command's own
// share can be told apart. Each runs twice: through the statements (the catalogue index not
// started: the old figure) and through the catalogue index. Goals (p95): a word of 3 or more
// letters <= 5 ms, one letter <= 10 ms, a misspelling <= 20 ms. Beside them the Search
// screen's album and artist pages for the same texts (goal 20 ms each). The Years and Genres
// lists aggregate every present track and have no goal.
// Each benchmark reports p50 and p95 in milliseconds and the one-minute load average when it
// ended (Google Benchmark's header shows the load when the run began).
#include <benchmark/benchmark.h>

#include "library_copy.hpp"
#include "percentiles.hpp"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "zuno/core/catalog/album_pages.hpp"
#include "zuno/core/catalog/artist_pages.hpp"
#include "zuno/core/catalog/catalog_lists.hpp"
#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/core/catalog/search.hpp"
#include "zuno/core/catalog/search_grouping.hpp"
#include "zuno/domain/wire/io.hpp"
#include "zuno/store/catalog_index.hpp"
#include "zuno/store/search_track_records.hpp"
#include "zuno/store/track_query.hpp"
#include "zuno/testing/search_queries.hpp"
#include "zuno/testing/track_library_builder.hpp"

namespace {

namespace catalog = zuno::core::catalog;
namespace store = zuno::store;

// The library as the statements answer it: its catalogue index never starts.
catalog::CatalogStore& library() {
    static std::shared_ptr<catalog::CatalogStore> lib = [] {
        auto opened = store::open_store(zuno::testing::track_library_path());
        if (!opened)
            throw std::runtime_error(opened.error().debug());
        return catalog::make_catalog_store(std::move(opened->store));
    }();
    return *lib;
}

// The same file with its catalogue index read and current.
catalog::CatalogStore& indexed_library() {
    static std::shared_ptr<catalog::CatalogStore> lib = catalog::make_catalog_store(
        zuno::bench::open_indexed_bench_store(zuno::testing::track_library_path()));
    return *lib;
}

// Which path answers: the statements (the old figure) or the catalogue index (range(1) 1, and
// 2 for the index's ids with every matched track's record read, as before the index held the
// grouping's fields).
catalog::CatalogStore& answering(benchmark::State& state) {
    if (state.range(1) == 0)
        return library();
    auto& lib = indexed_library();
    const auto figures = lib.store.index->figures();
    state.counters["index_read_ms"] = static_cast<double>(figures.last_build.count());
    state.counters["index_mb"] = static_cast<double>(figures.bytes) / (1024.0 * 1024.0);
    return lib;
}

// The percentiles with the one-minute load average beside them.
class SearchPercentiles : public zuno::bench::Percentiles {
  public:
    void report(benchmark::State& state) {
        if (!Percentiles::report(state))
            return;
        double load[1] = {0};
        if (getloadavg(load, 1) == 1)
            state.counters["load1"] = load[0];
    }
};

enum class QueryKind { Word, Letter, Misspelt };

// The benchmark's word lists (see search_queries.hpp).
const std::vector<std::string>& queries(QueryKind kind) {
    static const auto all =
        zuno::testing::search_query_lists(zuno::testing::track_library_path().string());
    switch (kind) {
        case QueryKind::Word:
            return all.words;
        case QueryKind::Letter:
            return all.letters;
        case QueryKind::Misspelt:
            return all.misspelt;
    }
    return all.words;
}

// The search's answer as it was made before the index held the grouping's fields: the ids, then
// the records of all of them, then the groups.
std::expected<zuno::domain::SearchResults, zuno::domain::AppError> search_reading_every_record(
    const catalog::CatalogStore& lib, const std::string& query) {
    zuno::domain::TrackPageArgs args;
    args.filter.text = query;
    args.sort = zuno::domain::TrackSortDto::Relevance;
    args.dir = zuno::domain::SortDirDto::Asc;
    args.limit = catalog::kSearchIdLimit;
    auto ids = store::query_track_ids(lib.store, args);
    if (!ids)
        return std::unexpected(store::store_error_to_app_error(std::move(ids.error())));
    auto rows = store::search_track_records(lib.store, *ids);
    if (!rows)
        return std::unexpected(store::store_error_to_app_error(std::move(rows.error())));
    std::vector<zuno::domain::Track> tracks;
    for (auto& row : *rows)
        tracks.push_back(store::track_from_row(std::move(row)));
    return catalog::build_search_results(query, query, std::move(tracks));
}

void BM_Search(benchmark::State& state) {
    const auto& texts = queries(static_cast<QueryKind>(state.range(0)));
    auto& lib = answering(state);
    SearchPercentiles p;
    std::size_t i = 0;
    std::size_t tracks = 0;
    for (auto _ : state) {
        const auto& query = texts[i++ % texts.size()];
        if (state.range(1) != 0 && lib.store.index->current() == nullptr) {
            state.SkipWithError("the catalogue index fell behind");
            return;
        }
        p.time([&] {
            auto results = state.range(1) == 2 ? search_reading_every_record(lib, query)
                                               : catalog::search_catalog(lib, query);
            if (!results) {
                state.SkipWithError(results.error().message().c_str());
                return;
            }
            tracks += results->tracks.size();
            auto reply = zuno::domain::wire::write_json(*results);
            benchmark::DoNotOptimize(reply);
        });
    }
    state.counters["queries"] = static_cast<double>(texts.size());
    state.counters["tracks_per_answer"] =
        static_cast<double>(tracks) / static_cast<double>(state.iterations());
    p.report(state);
}

// The id query of `search` alone, with the same arguments.
void BM_SearchTrackIds(benchmark::State& state) {
    const auto& texts = queries(static_cast<QueryKind>(state.range(0)));
    auto& lib = answering(state);
    SearchPercentiles p;
    std::size_t i = 0;
    for (auto _ : state) {
        zuno::domain::TrackPageArgs args;
        args.filter.text = texts[i++ % texts.size()];
        args.sort = zuno::domain::TrackSortDto::Relevance;
        args.dir = zuno::domain::SortDirDto::Asc;
        args.limit = catalog::kSearchIdLimit;
        p.time([&] {
            auto ids = store::query_track_ids(lib.store, args);
            if (!ids)
                state.SkipWithError(ids.error().debug().c_str());
            benchmark::DoNotOptimize(ids);
        });
    }
    p.report(state);
}

// range(0): 0 a word of 3+ letters, 1 one letter, 2 a misspelling; range(1): 0 the statements
// (the old figure), 1 the catalogue index, 2 the index's ids with every record read. Each index
// run sits right after its statement run.
BENCHMARK(BM_Search)
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2}})
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchTrackIds)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

// The Search screen's album and artist calls, as it makes them for each typed text: the
// preview's eight albums by title and eight artists by name, and the Artists tab's 500, each
// with its total and its JSON text. range(0): 0 a word of 3+ letters, 1 one letter;
// range(1): 0 the statements, 1 the catalogue index; range(2): 0 preview albums, 1 preview
// artists, 2 the Artists tab. Goal (p95): 20 ms each.
void BM_SearchScreenPages(benchmark::State& state) {
    const auto& texts = queries(static_cast<QueryKind>(state.range(0)));
    auto& lib = answering(state);
    SearchPercentiles p;
    std::size_t i = 0;
    std::int64_t matched = 0;
    for (auto _ : state) {
        const auto& text = texts[i++ % texts.size()];
        if (state.range(1) == 1 && lib.store.index->current() == nullptr) {
            state.SkipWithError("the catalogue index fell behind");
            return;
        }
        p.time([&] {
            std::string reply;
            if (state.range(2) == 0) {
                zuno::domain::AlbumPageArgs args;
                args.text = text;
                args.sort = zuno::domain::AlbumSortDto::Title;
                args.limit = 8;
                auto page = catalog::albums_page(lib, args);
                if (!page) {
                    state.SkipWithError(page.error().message().c_str());
                    return;
                }
                matched += page->total;
                reply = zuno::domain::wire::write_json(*page);
            } else {
                zuno::domain::ArtistPageArgs args;
                args.text = text;
                args.sort = zuno::domain::ArtistSortDto::Name;
                args.limit = state.range(2) == 1 ? 8 : 500;
                auto page = catalog::artists_page(lib, args);
                if (!page) {
                    state.SkipWithError(page.error().message().c_str());
                    return;
                }
                matched += page->total;
                reply = zuno::domain::wire::write_json(*page);
            }
            benchmark::DoNotOptimize(reply);
        });
    }
    state.counters["total_per_answer"] =
        static_cast<double>(matched) / static_cast<double>(state.iterations());
    p.report(state);
}
BENCHMARK(BM_SearchScreenPages)
    ->ArgNames({"kind", "path", "call"})
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1, 2}})
    ->Iterations(26)
    ->Unit(benchmark::kMillisecond);

void BM_YearsList(benchmark::State& state) {
    library();
    SearchPercentiles p;
    for (auto _ : state) {
        p.time([&] {
            auto rows = catalog::year_rows(library());
            if (!rows) {
                state.SkipWithError(rows.error().message().c_str());
                return;
            }
            auto reply = zuno::domain::wire::write_json(*rows);
            benchmark::DoNotOptimize(reply);
        });
    }
    p.report(state);
}
BENCHMARK(BM_YearsList)->Iterations(40)->Unit(benchmark::kMillisecond);

void BM_GenresList(benchmark::State& state) {
    library();
    SearchPercentiles p;
    for (auto _ : state) {
        p.time([&] {
            auto rows = catalog::genre_rows(library());
            if (!rows) {
                state.SkipWithError(rows.error().message().c_str());
                return;
            }
            auto reply = zuno::domain::wire::write_json(*rows);
            benchmark::DoNotOptimize(reply);
        });
    }
    p.report(state);
}
BENCHMARK(BM_GenresList)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
