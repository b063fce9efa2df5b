// The catalogue index on the 100,000-track library: each answer it holds, through the command
// (or the store function) with the index current ("index") and with the statements of the same
// store function on the same file ("statement"), in the same run. Goals (p95): albums_page and
// artists_page one page 20 ms, genres_list and years_list 20 ms, home_sections 50 ms. The index's
// own figures: the time of one whole read from the database (with each part's, and the search
// tokens' build beside the parts), and its memory (counted from its containers, and the heap's
// growth while one is held). Each benchmark reports p50 and p95 in milliseconds with the one-minute
// load average.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <time.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "library_copy.hpp"
#include "percentiles.hpp"

#include "index/catalog_snapshot.hpp"
#include "index/index_connection.hpp"
#include "index/read_catalog_snapshot.hpp"
#include "lib/sqlite/connection.hpp"
#include "zuno/core/catalog/album_pages.hpp"
#include "zuno/core/catalog/artist_pages.hpp"
#include "zuno/core/catalog/catalog_lists.hpp"
#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/core/catalog/home_sections.hpp"
#include "zuno/domain/wire/io.hpp"
#include "zuno/store/catalog_index.hpp"
#include "zuno/store/favorites.hpp"
#include "zuno/store/home_store.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace {

namespace catalog = zuno::core::catalog;
namespace store = zuno::store;
namespace sqlite = zuno::store::sqlite;

// A copy of the library with likes of albums and artists, for the liked sorts.
const std::filesystem::path& liked_library() {
    static const zuno::testing::TempFolder folder;
    static const std::filesystem::path path = [] {
        const auto copy = folder.path() / "library.db";
        auto db = zuno::bench::copy_track_library(copy);
        zuno::testing::check(
            db.exec("INSERT OR IGNORE INTO favorites (entity, entity_id, created_at) SELECT "
                    "'album', id, id FROM albums WHERE id % 10 = 0;\n"
                    "INSERT OR IGNORE INTO favorites (entity, entity_id, created_at) SELECT "
                    "'artist', id, id FROM artists WHERE id % 10 = 0;\n"
                    "PRAGMA wal_checkpoint(TRUNCATE)"),
            "likes");
        return copy;
    }();
    return path;
}

std::shared_ptr<catalog::CatalogStore> open_library(bool with_index) {
    return catalog::make_catalog_store(with_index
                                           ? zuno::bench::open_indexed_bench_store(liked_library())
                                           : zuno::bench::open_bench_store(liked_library()));
}

// 0: the statements (the index never started); 1: the index.
catalog::CatalogStore& library(std::int64_t path) {
    static auto statements = open_library(false);
    static auto indexed = open_library(true);
    return path == 0 ? *statements : *indexed;
}

using zuno::bench::load_average;

using zuno::bench::LoadPercentiles;

// Checks, for the index path, that the index answered the whole run (no write came between).
void expect_index_current(benchmark::State& state, std::int64_t path) {
    if (path == 1 && library(1).store.index->current() == nullptr)
        state.SkipWithError("the index fell behind during the run");
}

template <class F>
void run_timed(benchmark::State& state, std::int64_t path, F&& call) {
    library(0);  // both stores open, and the index read, before anything is timed
    LoadPercentiles times;
    for (auto _ : state)
        times.time([&] {
            auto answer = call(library(path));
            if (!answer) {
                state.SkipWithError(answer.error().message().c_str());
                return;
            }
            benchmark::DoNotOptimize(zuno::domain::wire::write_json(*answer));
        });
    expect_index_current(state, path);
    times.report(state);
}

void BM_AlbumsPage(benchmark::State& state) {
    zuno::domain::AlbumPageArgs args;
    args.sort = static_cast<zuno::domain::AlbumSortDto>(state.range(1));
    args.liked = state.range(2) != 0;
    args.dir = zuno::domain::SortDirDto::Desc;
    args.offset = state.range(3);
    args.limit = 100;
    run_timed(state, state.range(0),
              [&](catalog::CatalogStore& lib) { return catalog::albums_page(lib, args); });
}
// path: 0 statement, 1 index; sort: 0 artist, 1 title, 2 year, 3 added, 4 plays, 5 likedAt
BENCHMARK(BM_AlbumsPage)
    ->ArgNames({"path", "sort", "liked", "offset"})
    ->ArgsProduct({{0, 1}, {0, 1, 2, 3, 4}, {0}, {0}})
    ->Args({0, 5, 1, 0})
    ->Args({1, 5, 1, 0})
    ->Args({0, 1, 0, 5000})
    ->Args({1, 1, 0, 5000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

void BM_ArtistsPage(benchmark::State& state) {
    zuno::domain::ArtistPageArgs args;
    args.sort = static_cast<zuno::domain::ArtistSortDto>(state.range(1));
    args.liked = args.sort == zuno::domain::ArtistSortDto::LikedAt;
    args.dir = zuno::domain::SortDirDto::Asc;
    args.offset = state.range(2);
    args.limit = 100;
    run_timed(state, state.range(0),
              [&](catalog::CatalogStore& lib) { return catalog::artists_page(lib, args); });
}
// sort: 0 name, 1 tracks, 2 likedAt (liked)
BENCHMARK(BM_ArtistsPage)
    ->ArgNames({"path", "sort", "offset"})
    ->ArgsProduct({{0, 1}, {0, 1, 2}, {0, 5000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

void BM_GenresList(benchmark::State& state) {
    run_timed(state, state.range(0),
              [](catalog::CatalogStore& lib) { return catalog::genre_rows(lib); });
}
BENCHMARK(BM_GenresList)
    ->ArgName("path")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

void BM_YearsList(benchmark::State& state) {
    run_timed(state, state.range(0),
              [](catalog::CatalogStore& lib) { return catalog::year_rows(lib); });
}
BENCHMARK(BM_YearsList)
    ->ArgName("path")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// The whole Home command: its two album shelves, its totals and like count come from the index;
// continue listening, rediscover and on this day still run their statements.
void BM_HomeSections(benchmark::State& state) {
    run_timed(state, state.range(0),
              [](catalog::CatalogStore& lib) { return catalog::home_sections(lib); });
}
BENCHMARK(BM_HomeSections)
    ->ArgName("path")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// Home's reads one by one: what is left to the statements on the index path.
void BM_HomeReads(benchmark::State& state) {
    const auto& db = library(1).store;
    const std::int64_t now = library(1).now_ms();
    LoadPercentiles sources, rediscover, on_this_day, totals;
    for (auto _ : state) {
        sources.time([&] { benchmark::DoNotOptimize(store::recent_play_sources(db, 16)); });
        rediscover.time([&] {
            benchmark::DoNotOptimize(
                store::rediscover_albums(db, now - catalog::kRediscoverAfterMs, 20));
        });
        on_this_day.time([&] { benchmark::DoNotOptimize(store::on_this_day_albums(db, now, 20)); });
        totals.time([&] {
            benchmark::DoNotOptimize(store::library_totals(db));
            benchmark::DoNotOptimize(store::favorite_counts(db));
        });
    }
    sources.Percentiles::report(state, "sources_");
    rediscover.Percentiles::report(state, "rediscover_");
    on_this_day.Percentiles::report(state, "on_this_day_");
    totals.Percentiles::report(state, "totals_and_likes_");
    state.counters["load1"] = load_average();
}
BENCHMARK(BM_HomeReads)->Unit(benchmark::kMillisecond)->Iterations(10);

// The heap's bytes in use now.
double heap_mib() {
    return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

// The process's processor time so far, in milliseconds.
double cpu_ms() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// One whole read of the index from the database on connections of its own, as the index thread
// does it: on one connection alone (connections 1, the read as it was) or with its parts side by
// side on several over one state (connections 4, as the thread reads now); with the time of each
// part, the processor time of the read, and its memory: counted from its containers, and the
// heap's growth while one is held. Goal: the whole read within 2 s.
void BM_IndexRead(benchmark::State& state) {
    std::vector<sqlite::Connection> connections;
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        auto connection = store::index::open_index_connection(liked_library());
        if (!connection) {
            state.SkipWithError(connection.error().text().c_str());
            return;
        }
        connections.push_back(std::move(*connection));
    }
    LoadPercentiles times;
    zuno::bench::Percentiles processor;
    std::map<std::string, zuno::bench::Percentiles> parts;
    zuno::bench::Percentiles search_build;
    std::size_t bytes = 0;
    std::size_t side = 0;
    double heap_growth = 0;
    for (auto _ : state) {
        const double before = heap_mib();
        const double cpu_before = cpu_ms();
        std::optional<store::index::CatalogSnapshot> held;
        store::index::CatalogReadReport report;
        times.time([&] {
            auto read = store::index::read_catalog_snapshot(
                connections.front(), std::span(connections).subspan(1), 0, &report);
            if (!read) {
                state.SkipWithError(read.error().text().c_str());
                return;
            }
            held.emplace(std::move(*read));
        });
        processor.add_ms(cpu_ms() - cpu_before);
        for (const auto& [name, took] : report.parts)
            parts[std::string(name)].add_ms(
                std::chrono::duration<double, std::milli>(took).count());
        search_build.add_ms(std::chrono::duration<double, std::milli>(report.search_build).count());
        side = std::max(side, report.side_connections);
        if (held) {
            bytes = held->bytes();
            heap_growth = std::max(heap_growth, heap_mib() - before);
        }
    }
    times.report(state);
    processor.report(state, "cpu_");
    for (auto& [name, part] : parts)
        part.report(state, name + "_");
    search_build.report(state, "search_build_");
    state.counters["side_connections"] = static_cast<double>(side);
    state.counters["index_counted_mib"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    state.counters["heap_growth_mib"] = heap_growth;
    const auto figures = library(1).store.index->figures();
    state.counters["thread_read_ms"] = static_cast<double>(figures.last_build.count());
    state.counters["thread_side_connections"] = static_cast<double>(figures.side_connections);
}
BENCHMARK(BM_IndexRead)
    ->ArgName("connections")
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
