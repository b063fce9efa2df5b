// Search and the whole-library lists over the 100,000-track library. `search` is timed as its
// command answers (the checks, the id query, the rows, the grouping and the JSON text) for
// queries of 3 or more characters, of one letter and with a misspelling; beside each, the
// track query alone with the same arguments, so that the store's share and the command's own
// share can be told apart. Goal: search of 3+ characters p95 <= 20 ms. The Years and Genres
// lists aggregate every present track and have no goal.
// Each benchmark reports p50 and p95 in milliseconds and the one-minute load average when it
// ended (Google Benchmark's header shows the load when the run began).
#include <benchmark/benchmark.h>

#include "percentiles.hpp"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>

#include "lib/sqlite/connection.hpp"
#include "lib/sqlite/rows.hpp"
#include "zuno/core/catalog/catalog_lists.hpp"
#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/core/catalog/search.hpp"
#include "zuno/domain/text/unicode.hpp"
#include "zuno/domain/wire/io.hpp"
#include "zuno/store/track_query.hpp"
#include "zuno/testing/track_library_builder.hpp"

namespace {

namespace catalog = zuno::core::catalog;
namespace store = zuno::store;

catalog::CatalogStore& library() {
    static std::shared_ptr<catalog::CatalogStore> lib = [] {
        auto opened = store::open_store(zuno::testing::track_library_path());
        if (!opened)
            throw std::runtime_error(opened.error().debug());
        return catalog::make_catalog_store(std::move(opened->store));
    }();
    return *lib;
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

// Queries drawn from the library's own titles: their first word of 3 or more letters, a
// single letter, or such a word of 5 or more letters with one inner letter changed.
const std::vector<std::string>& queries(QueryKind kind) {
    static const auto all = [] {
        std::array<std::vector<std::string>, 3> out;
        auto db = store::sqlite::Connection::open(zuno::testing::track_library_path().string(),
                                                  store::sqlite::OpenMode::ReadOnly);
        if (!db)
            throw std::runtime_error(db.error().text());
        auto titles = store::sqlite::collect_rows(
            *db, "SELECT title FROM tracks WHERE id % 499 = 0 ORDER BY id",
            store::sqlite::column<std::string>(0));
        if (!titles)
            throw std::runtime_error(titles.error().text());
        std::mt19937_64 random(21);
        for (const auto& title : *titles) {
            const auto word = title.substr(0, title.find(' '));
            const auto letters = zuno::domain::text::count_code_points(word);
            if (letters >= 3)
                out[0].push_back(word);
            if (letters >= 5 && word.size() == letters) {
                auto misspelt = word;
                const auto at = 1 + random() % (misspelt.size() - 2);
                misspelt[at] = misspelt[at] == 'q' ? 'x' : 'q';
                out[2].push_back(misspelt);
            }
        }
        for (char c = 'a'; c <= 'z'; ++c)
            out[1].emplace_back(1, c);
        return out;
    }();
    return all[static_cast<std::size_t>(kind)];
}

void BM_Search(benchmark::State& state) {
    const auto& texts = queries(static_cast<QueryKind>(state.range(0)));
    library();
    SearchPercentiles p;
    std::size_t i = 0;
    std::size_t tracks = 0;
    for (auto _ : state) {
        const auto& query = texts[i++ % texts.size()];
        p.time([&] {
            auto results = catalog::search_catalog(library(), query);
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
    library();
    SearchPercentiles p;
    std::size_t i = 0;
    for (auto _ : state) {
        zuno::domain::TrackPageArgs args;
        args.filter.text = texts[i++ % texts.size()];
        args.sort = zuno::domain::TrackSortDto::Relevance;
        args.dir = zuno::domain::SortDirDto::Asc;
        args.limit = catalog::kSearchIdLimit;
        p.time([&] {
            auto ids = store::query_track_ids(*library().store.reader, args);
            if (!ids)
                state.SkipWithError(ids.error().debug().c_str());
            benchmark::DoNotOptimize(ids);
        });
    }
    p.report(state);
}

// range(0): 0 a word of 3+ letters, 1 one letter, 2 a misspelling.
BENCHMARK(BM_Search)->DenseRange(0, 2)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchTrackIds)->DenseRange(0, 2)->Iterations(300)->Unit(benchmark::kMillisecond);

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
