// The artists screen, one artist's page and the artist detail by name over the 100,000-track
// library. Goal: artist_page p95 <= 50 ms for an artist of about 1,000 songs. The artist row's
// statement is timed with the links of the whole library and with the links of the one artist,
// side by side; the artists page has no goal (its page and count each group the whole filtered
// catalogue). Each benchmark reports p50 and p95 in milliseconds and the load average.
#include <benchmark/benchmark.h>

#include "percentiles.hpp"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "lib/sqlite/connection.hpp"
#include "lib/sqlite/rows.hpp"
#include "zuno/core/catalog/artist_pages.hpp"
#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/domain/wire/io.hpp"
#include "zuno/testing/artist_row_whole_links.hpp"
#include "zuno/testing/track_library_builder.hpp"

namespace {

namespace catalog = zuno::core::catalog;
namespace store = zuno::store;

catalog::CatalogStore& artist_library() {
    static std::shared_ptr<catalog::CatalogStore> lib = [] {
        auto opened = store::open_store(zuno::testing::track_library_path());
        if (!opened)
            throw std::runtime_error(opened.error().debug());
        return catalog::make_catalog_store(std::move(opened->store));
    }();
    return *lib;
}

store::sqlite::Connection& direct_connection() {
    static auto connection = [] {
        auto opened = store::sqlite::Connection::open(zuno::testing::track_library_path().string(),
                                                      store::sqlite::OpenMode::ReadOnly);
        if (!opened)
            throw std::runtime_error(opened.error().text());
        return std::move(*opened);
    }();
    return connection;
}

// The artist whose number of linked songs is nearest to `songs`.
std::int64_t artist_with_songs(std::int64_t songs) {
    auto id = store::sqlite::one_value<std::int64_t>(
        direct_connection(),
        "SELECT artist_id FROM (SELECT artist_id, COUNT(*) AS n FROM (SELECT artist_id, track_id "
        "FROM track_artists WHERE role IN ('main', 'feat') UNION SELECT al.album_artist_id, t.id "
        "FROM tracks t JOIN albums al ON al.id = t.album_id) GROUP BY artist_id) ORDER BY "
        "ABS(n - ?1), artist_id LIMIT 1",
        "no artist", songs);
    if (!id)
        throw std::runtime_error(id.error().text());
    return *id;
}

// The percentiles with the one-minute load average beside them.
class ArtistPercentiles : public zuno::bench::Percentiles {
  public:
    void report(benchmark::State& state) {
        if (!Percentiles::report(state))
            return;
        double load[1] = {0};
        if (getloadavg(load, 1) == 1)
            state.counters["load1"] = load[0];
    }
};

void BM_ArtistsPage(benchmark::State& state) {
    auto& lib = artist_library();
    zuno::domain::ArtistPageArgs args;
    args.sort = static_cast<zuno::domain::ArtistSortDto>(state.range(0));
    args.liked = state.range(1) != 0;
    if (state.range(2) != 0)
        args.genre = "Rock";
    args.offset = state.range(3);
    args.limit = 100;
    ArtistPercentiles times;
    for (auto _ : state) {
        times.time([&] {
            auto page = catalog::artists_page(lib, args);
            if (!page)
                state.SkipWithError(page.error().message().c_str());
            benchmark::DoNotOptimize(page);
        });
    }
    times.report(state);
}
// sort (0 name, 1 tracks, 2 likedAt), liked, genre, offset
BENCHMARK(BM_ArtistsPage)
    ->ArgNames({"sort", "liked", "genre", "offset"})
    ->Args({0, 0, 0, 0})
    ->Args({0, 0, 0, 5'000})
    ->Args({1, 0, 0, 0})
    ->Args({1, 0, 0, 5'000})
    ->Args({0, 0, 1, 0})
    ->Args({2, 1, 0, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

void BM_ArtistPage(benchmark::State& state) {
    auto& lib = artist_library();
    const auto id = artist_with_songs(state.range(0));
    ArtistPercentiles times;
    for (auto _ : state) {
        times.time([&] {
            auto page = catalog::artist_page(lib, id);
            if (!page)
                state.SkipWithError(page.error().message().c_str());
            benchmark::DoNotOptimize(page);
        });
    }
    times.report(state);
    state.counters["artist"] = static_cast<double>(id);
}
BENCHMARK(BM_ArtistPage)
    ->ArgName("songs")
    ->Arg(10)
    ->Arg(1'000)
    ->Arg(5'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

// The artist row alone: 0 with the links of the whole library, 1 restricted to the artist.
void BM_ArtistRowStatement(benchmark::State& state) {
    const auto id = artist_with_songs(state.range(0));
    const std::string sql = state.range(1) == 0 ? zuno::testing::kArtistRowWholeLibraryLinks
                                                : store::artist_row_by_id_sql();
    ArtistPercentiles times;
    for (auto _ : state) {
        times.time([&] {
            auto rows = store::sqlite::collect_rows(direct_connection(), sql,
                                                    store::sqlite::column<std::int64_t>(0), id);
            if (!rows)
                state.SkipWithError(rows.error().text().c_str());
            benchmark::DoNotOptimize(rows);
        });
    }
    times.report(state);
}
BENCHMARK(BM_ArtistRowStatement)
    ->ArgNames({"songs", "restricted"})
    ->ArgsProduct({{10, 1'000, 5'000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

void BM_ArtistDetail(benchmark::State& state) {
    auto& lib = artist_library();
    const auto id = artist_with_songs(5'000);
    auto name = store::sqlite::one_value<std::string>(
        direct_connection(), "SELECT name FROM artists WHERE id = ?1", "no artist", id);
    if (!name) {
        state.SkipWithError(name.error().text().c_str());
        return;
    }
    ArtistPercentiles times;
    std::size_t bytes = 0;
    for (auto _ : state) {
        times.time([&] {
            auto detail = catalog::get_artist_detail(lib, *name);
            if (!detail) {
                state.SkipWithError(detail.error().message().c_str());
                return;
            }
            bytes = zuno::domain::wire::write_json(*detail).size();
        });
    }
    times.report(state);
    state.counters["reply_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ArtistDetail)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
