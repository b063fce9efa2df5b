// The artists screen, one artist's page and the artist detail by name over the 100,000-track
// library. Goal: artist_page p95 <= 20 ms (10 to 5,000 songs), with and without the catalogue
// index, beside the page's reads as first written and each read on its own. The artist row's
// statement is timed with the links of the whole library and with the links of the one artist,
// side by side; the artists page has no goal (its page and count each group the whole filtered
// catalogue). The artist detail (goal p95 <= 20 ms for 5,000 songs) is timed as its command
// answers, beside the same bytes written from its record. Each benchmark reports p50 and p95 in
// milliseconds and the load average.
#include <benchmark/benchmark.h>

#include "library_copy.hpp"
#include "percentiles.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "lib/sqlite/connection.hpp"
#include "lib/sqlite/rows.hpp"
#include "zuno/core/catalog/artist_pages.hpp"
#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/domain/wire/io.hpp"
#include "zuno/store/artist_store.hpp"
#include "zuno/testing/artist_row_whole_links.hpp"
#include "zuno/testing/literal_artist_page_queries.hpp"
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

// The same file with its catalogue index read and current, as the program answers.
catalog::CatalogStore& indexed_artist_library() {
    static std::shared_ptr<catalog::CatalogStore> lib = catalog::make_catalog_store(
        zuno::bench::open_indexed_bench_store(zuno::testing::track_library_path()));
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
    auto& lib = state.range(1) == 0 ? artist_library() : indexed_artist_library();
    const auto id = artist_with_songs(state.range(0));
    ArtistPercentiles times;
    for (auto _ : state) {
        if (state.range(1) == 1 && lib.store.index->current() == nullptr) {
            state.SkipWithError("the catalogue index fell behind");
            return;
        }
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
// path: 0 the statements alone (the index never started), 1 with the catalogue index
BENCHMARK(BM_ArtistPage)
    ->ArgNames({"songs", "path"})
    ->ArgsProduct({{10, 532, 1'000, 5'000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

// The page's reads as first written, one after another on one connection: the old figure, and
// each read's own share.
void BM_ArtistPageLiteral(benchmark::State& state) {
    namespace literal = zuno::testing::literal_artist_page;
    const auto id = artist_with_songs(state.range(0));
    auto& db = direct_connection();
    const std::vector<std::pair<std::string, std::string>> reads = {
        {"row", literal::kRow},
        {"like_and_plays", literal::kLikeAndPlays},
        {"top_tracks", literal::top_tracks()},
        {"albums", literal::albums()},
        {"appears_on", literal::kAppearsOn},
        {"track_ids", literal::kOrderedTrackIds},
    };
    ArtistPercentiles times;
    std::map<std::string, zuno::bench::Percentiles> parts;
    for (auto _ : state) {
        times.time([&] {
            for (const auto& [name, sql] : reads) {
                const auto start = std::chrono::steady_clock::now();
                // Every read binds the artist as ?1; the two with a limit take it as ?2.
                auto rows = sql.find("?2") == std::string::npos
                                ? store::sqlite::collect_rows(
                                      db, sql, store::sqlite::column<std::int64_t>(0), id)
                                : store::sqlite::collect_rows(
                                      db, sql, store::sqlite::column<std::int64_t>(0), id,
                                      std::int64_t{name == "top_tracks" ? 10 : 10'001});
                parts[name].add_ms(std::chrono::duration<double, std::milli>(
                                       std::chrono::steady_clock::now() - start)
                                       .count());
                if (!rows)
                    state.SkipWithError(rows.error().text().c_str());
            }
        });
    }
    times.report(state);
    for (auto& [name, part] : parts)
        part.report(state, name + "_");
}
BENCHMARK(BM_ArtistPageLiteral)
    ->ArgName("songs")
    ->Arg(532)
    ->Arg(1'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

// Each read of the page through the store on its own (index current), for where the time goes.
void BM_ArtistPageParts(benchmark::State& state) {
    const auto& db = indexed_artist_library().store;
    const auto id = artist_with_songs(state.range(0));
    std::map<std::string, zuno::bench::Percentiles> parts;
    const auto part = [&](const char* name, auto&& read) {
        const auto start = std::chrono::steady_clock::now();
        auto value = read();
        parts[name].add_ms(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        if (!value)
            state.SkipWithError(name);
        benchmark::DoNotOptimize(value);
    };
    for (auto _ : state) {
        part("row", [&] { return store::artist_row_by_id(db, id); });
        part("like_and_plays", [&] { return store::artist_like_and_plays(db, id); });
        part("top_tracks", [&] { return store::artist_top_tracks(db, id, 10); });
        part("albums", [&] { return store::artist_albums(db, id); });
        part("appears_on", [&] { return store::artist_appears_on(db, id); });
        part("track_ids", [&] { return store::artist_track_ids(db, id, 10'001); });
    }
    for (auto& [name, times] : parts)
        times.report(state, name + "_");
    state.counters["load1"] = zuno::bench::load_average();
}
BENCHMARK(BM_ArtistPageParts)
    ->ArgName("songs")
    ->Arg(532)
    ->Arg(5'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

// The plan of every statement of the page, as first written and as the store runs it, once,
// on stderr.
void BM_ArtistPageQueryPlans(benchmark::State& state) {
    namespace literal = zuno::testing::literal_artist_page;
    const std::vector<std::pair<std::string, std::string>> statements = {
        {"row, literal", literal::kRow},
        {"row, store", store::artist_row_by_id_sql()},
        {"like and plays, literal", literal::kLikeAndPlays},
        {"top tracks, literal", literal::top_tracks()},
        {"albums, literal", literal::albums()},
        {"appears on, literal", literal::kAppearsOn},
        {"ordered ids, literal", literal::kOrderedTrackIds},
    };
    for (auto _ : state)
        for (const auto& [name, sql] : statements) {
            std::fprintf(stderr, "-- %s\n", name.c_str());
            auto rows = store::sqlite::collect_rows(
                direct_connection(), "EXPLAIN QUERY PLAN " + sql,
                store::sqlite::columns<std::int64_t, std::int64_t, std::int64_t, std::string>());
            if (!rows) {
                state.SkipWithError(rows.error().text().c_str());
                return;
            }
            for (const auto& [row, parent, unused, detail] : *rows)
                std::fprintf(stderr, "%lld %lld %s\n", static_cast<long long>(row),
                             static_cast<long long>(parent), detail.c_str());
        }
}
BENCHMARK(BM_ArtistPageQueryPlans)->Iterations(1);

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
    // The command's answer, and beside it (in turns, each first every other time) the same
    // bytes written from the detail's record.
    ArtistPercentiles times;
    zuno::bench::Percentiles record_times;
    std::size_t bytes = 0;
    const auto command = [&] {
        times.time([&] {
            auto json = catalog::artist_detail_json(lib, *name);
            if (!json) {
                state.SkipWithError(json.error().message().c_str());
                return;
            }
            bytes = json->size();
        });
    };
    const auto record = [&] {
        record_times.time([&] {
            auto detail = catalog::get_artist_detail(lib, *name);
            if (!detail) {
                state.SkipWithError(detail.error().message().c_str());
                return;
            }
            benchmark::DoNotOptimize(zuno::domain::wire::write_json(*detail));
        });
    };
    bool command_first = true;
    for (auto _ : state) {
        if (command_first) {
            command();
            record();
        } else {
            record();
            command();
        }
        command_first = !command_first;
    }
    times.report(state);
    record_times.report(state, "record_");
    state.counters["reply_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ArtistDetail)->Unit(benchmark::kMillisecond)->Iterations(10);

// The detail's shares: the songs read from the store, the answer made of them, its JSON; and the
// command's answer written from the songs.
void BM_ArtistDetailParts(benchmark::State& state) {
    auto& lib = artist_library();
    const auto id = artist_with_songs(5'000);
    auto name = store::sqlite::one_value<std::string>(
        direct_connection(), "SELECT name FROM artists WHERE id = ?1", "no artist", id);
    if (!name) {
        state.SkipWithError(name.error().text().c_str());
        return;
    }
    std::map<std::string, zuno::bench::Percentiles> parts;
    const auto timed = [&](const char* part, auto&& run) {
        const auto start = std::chrono::steady_clock::now();
        auto value = run();
        parts[part].add_ms(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        return value;
    };
    for (auto _ : state) {
        auto rows = timed("songs", [&] { return store::artist_tracks_ordered(lib.store, *name); });
        if (!rows) {
            state.SkipWithError(rows.error().debug().c_str());
            return;
        }
        benchmark::DoNotOptimize(rows);
        auto detail = timed("answer", [&] { return catalog::get_artist_detail(lib, *name); });
        if (!detail) {
            state.SkipWithError(detail.error().message().c_str());
            return;
        }
        auto json = timed("json", [&] { return zuno::domain::wire::write_json(*detail); });
        benchmark::DoNotOptimize(json);
        auto command = timed("command", [&] { return catalog::artist_detail_json(lib, *name); });
        benchmark::DoNotOptimize(command);
    }
    for (auto& [part, times] : parts)
        times.report(state, part + "_");
    state.counters["load1"] = zuno::bench::load_average();
}
BENCHMARK(BM_ArtistDetailParts)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
