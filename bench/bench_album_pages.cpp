// The albums screen, an album's page and Home over the 100,000-track library. Goal: album_page
// p95 <= 20 ms for a 20-track album; the albums screen and Home have none (the row statement
// groups every album with a present track, "plays" sums each album's play events, on this day
// converts the date of every counted play). The library is a copy whose album, artist and
// playlist play events carry a source id, so that continue listening resolves real sources.
// Each benchmark reports p50 and p95 in milliseconds with the one-minute load average;
// BM_QueryPlans prints each statement's plan to stderr.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "percentiles.hpp"

#include "lib/sqlite/connection.hpp"
#include "lib/sqlite/rows.hpp"
#include "zuno/core/catalog/album_pages.hpp"
#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/core/catalog/home_sections.hpp"
#include "zuno/domain/wire/io.hpp"
#include "zuno/store/album_store.hpp"
#include "zuno/store/artist_store.hpp"
#include "zuno/store/favorites.hpp"
#include "zuno/store/home_store.hpp"
#include "zuno/store/library_roots.hpp"
#include "zuno/testing/temp_folder.hpp"
#include "zuno/testing/track_library_builder.hpp"

namespace {

namespace catalog = zuno::core::catalog;
namespace store = zuno::store;
namespace sqlite = zuno::store::sqlite;

// The benchmark's copy of the library, with source ids on the play events of the three kinds
// that have a page: the track's album, its first main artist, one of 50 playlist ids.
const std::filesystem::path& sourced_library() {
    // The folder is complete before any static whose initialiser calls this function, such as the
    // catalog store and the plain connection below. Statics are destroyed in reverse order, so
    // those close their files before the folder is removed.
    static const zuno::testing::TempFolder folder;
    static const std::filesystem::path path = [] {
        const auto copy = folder.path() / "library.db";
        // The updates below go to a private copy, so the shared library file stays as the builder
        // left it for other users.
        std::filesystem::copy_file(zuno::testing::track_library_path(), copy);
        auto db = sqlite::Connection::open(copy.string(), sqlite::OpenMode::ReadWrite);
        if (!db)
            throw std::runtime_error(db.error().text());
        // The CASE has no ELSE, so an event of any other kind gets a NULL source id, as does an
        // album event whose track has no album. Playlist ids run from 1 to 50: event 49 gets 50
        // and event 50 gets 1.
        zuno::testing::check(
            db->exec("UPDATE play_events SET source_id = CASE source_kind\n"
                     "WHEN 'album' THEN (SELECT album_id FROM tracks WHERE id = track_id)\n"
                     "WHEN 'artist' THEN (SELECT ta.artist_id FROM track_artists ta WHERE "
                     "ta.track_id = play_events.track_id AND ta.role = 'main' ORDER BY "
                     "ta.position LIMIT 1)\n"
                     "WHEN 'playlist' THEN 1 + id % 50 END"),
            "play source ids");
        // The library's albums hold at most 10 songs: the first two of 10 become one of 20.
        zuno::testing::check(
            db->exec("WITH tens AS (SELECT album_id FROM tracks WHERE album_id IS NOT NULL GROUP "
                     "BY album_id HAVING COUNT(*) = 10 ORDER BY album_id LIMIT 2)\n"
                     "UPDATE tracks SET album_id = (SELECT MIN(album_id) FROM tens)\n"
                     "WHERE album_id = (SELECT MAX(album_id) FROM tens)"),
            "an album of 20 songs");
        // Moves what is in the write-ahead log into the main file and empties the log, so the file
        // at the returned path holds both updates by itself.
        zuno::testing::check(db->exec("PRAGMA wal_checkpoint(TRUNCATE)"), "checkpoint");
        return copy;
    }();
    return path;
}

// Opened on first use and shared by the page, album and Home benchmarks, so a later benchmark may
// find caches that an earlier one filled. A failure to open throws, since nothing can be measured
// without the store.
catalog::CatalogStore& album_library() {
    static std::shared_ptr<catalog::CatalogStore> lib = [] {
        auto opened = store::open_store(sourced_library());
        if (!opened)
            throw std::runtime_error(opened.error().debug());
        return catalog::make_catalog_store(std::move(opened->store));
    }();
    return *lib;
}

// A read-only connection beside the store, for statements that the benchmarks run as plain SQL:
// the id lookups, the count and the query plans. It opens the same prepared copy, so ids found
// here are valid in the catalog store.
sqlite::Connection& plain_connection() {
    static auto connection = [] {
        auto opened =
            sqlite::Connection::open(sourced_library().string(), sqlite::OpenMode::ReadOnly);
        if (!opened)
            throw std::runtime_error(opened.error().text());
        return std::move(*opened);
    }();
    return connection;
}

// Used before a timed loop starts, so a failed lookup throws instead of marking a single
// iteration.
std::int64_t one_id(const std::string& sql) {
    auto id = sqlite::one_value<std::int64_t>(plain_connection(), sql, "no such album");
    if (!id)
        throw std::runtime_error(id.error().text());
    return *id;
}

using AlbumPercentiles = zuno::bench::LoadPercentiles;

// Named times of the parts of one call: "<name>_p50_ms" and "<name>_p95_ms".
class PartTimes {
  public:
    // Runs f once, files its wall time under the name and hands back its result, so the caller can
    // check that result outside the measured span. f must return a value, because the result is
    // held in a variable.
    template <class F>
    auto time(const std::string& name, F&& f) {
        const auto start = std::chrono::steady_clock::now();
        auto result = f();
        ms_[name].push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        return result;
    }
    // Call this after the loop: it sorts the samples in place. A name enters the map together with
    // its first sample, so no list here is empty and size() - 1 cannot wrap around.
    void report(benchmark::State& state) {
        for (auto& [name, times] : ms_) {
            std::sort(times.begin(), times.end());
            // Takes the sample at position q × size, rounded down and held to the last one. With
            // 10 samples p50 is index 5, the sixth smallest, and p95 is index 9, the largest.
            auto at = [&](double q) {
                return times[std::min(times.size() - 1,
                                      static_cast<std::size_t>(q * times.size()))];
            };
            state.counters[name + "_p50_ms"] = at(0.50);
            state.counters[name + "_p95_ms"] = at(0.95);
        }
    }

  private:
    std::map<std::string, std::vector<double>> ms_;
};

// The timed part is the page query plus the writing of its JSON, so the figure covers both the
// read and the serialisation of up to 100 rows.
void BM_AlbumsPage(benchmark::State& state) {
    auto& lib = album_library();
    zuno::domain::AlbumPageArgs args;
    // The argument is the enum's numeric value, so the numbers registered below must keep to the
    // order of the enum. A reordered enum would still compile and would time another sort under
    // the old number.
    args.sort = static_cast<zuno::domain::AlbumSortDto>(state.range(0));
    args.liked = state.range(1) != 0;
    args.dir = zuno::domain::SortDirDto::Desc;
    args.limit = 100;
    AlbumPercentiles times;
    std::int64_t total = 0;
    for (auto _ : state) {
        times.time([&] {
            auto page = catalog::albums_page(lib, args);
            if (!page) {
                // The return leaves only the timed lambda. The error marks the whole run as
                // failed, and the total keeps its previous value.
                state.SkipWithError(page.error().message().c_str());
                return;
            }
            total = page->total;
            benchmark::DoNotOptimize(zuno::domain::wire::write_json(*page));
        });
    }
    times.report(state);
    state.counters["total"] = static_cast<double>(total);
}
// sort: 0 artist, 1 title, 2 year, 3 added, 4 plays, 5 likedAt; liked
BENCHMARK(BM_AlbumsPage)
    ->ArgNames({"sort", "liked"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({3, 0})
    ->Args({4, 0})
    ->Args({5, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// The count statement alone, with and without the liked condition.
void BM_AlbumsCount(benchmark::State& state) {
    // The statement text is built once, before the loop, so only its execution is timed.
    const std::string sql = store::albums_count_sql(state.range(0) != 0);
    AlbumPercentiles times;
    for (auto _ : state) {
        times.time([&] {
            // The six values after the message are bound by position and are the same with and
            // without the liked condition, so a change to the statement's parameters has to be
            // followed here.
            auto count = sqlite::one_value<std::int64_t>(plain_connection(), sql, "no count",
                                                         nullptr, std::int64_t{1}, std::int64_t{0},
                                                         nullptr, nullptr, nullptr);
            if (!count)
                state.SkipWithError(count.error().text().c_str());
            benchmark::DoNotOptimize(count);
        });
    }
    times.report(state);
}
BENCHMARK(BM_AlbumsCount)
    ->ArgName("liked")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

void BM_AlbumPage(benchmark::State& state) {
    auto& lib = album_library();
    // The album is found by its number of songs, so no id is fixed here. The 20-song case relies
    // on the merge done in sourced_library(); LIMIT 1 takes the lowest id if several albums match.
    // Both lookups run before the timing starts.
    const std::int64_t id =
        state.range(0) == 0
            ? one_id(
                  "SELECT album_id FROM tracks WHERE album_id IS NOT NULL GROUP BY album_id "
                  "HAVING COUNT(*) = 20 ORDER BY album_id LIMIT 1")
            : one_id(
                  "SELECT album_id FROM tracks WHERE album_id IS NOT NULL GROUP BY album_id "
                  "HAVING COUNT(*) = 2001");
    AlbumPercentiles times;
    std::size_t songs = 0;
    for (auto _ : state) {
        times.time([&] {
            auto page = catalog::album_page(lib, id);
            if (!page) {
                state.SkipWithError(page.error().message().c_str());
                return;
            }
            // Kept for the counter, which lets a reader confirm that the intended album was
            // measured: 20 or 2001 songs.
            songs = page->tracks.size();
            benchmark::DoNotOptimize(zuno::domain::wire::write_json(*page));
        });
    }
    times.report(state);
    state.counters["album"] = static_cast<double>(id);
    state.counters["songs"] = static_cast<double>(songs);
}
// 0: an album of 20 songs; 1: the untitled album of a folder of 2,001 songs
BENCHMARK(BM_AlbumPage)
    ->ArgName("folder")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

// The whole command, and each of its reads timed on its own with the command's values.
void BM_HomeSections(benchmark::State& state) {
    auto& lib = album_library();
    const auto& db = lib.store;
    // Read once, so that rediscover and on this day use the same moment in every iteration, even
    // if the run crosses midnight.
    const std::int64_t now = lib.now_ms();
    AlbumPercentiles times;
    PartTimes parts;
    // Checks a part's result after its clock has stopped. It marks the run as failed but does not
    // end the iteration, so the remaining parts still run and the code after a call must cope with
    // a failed result.
    auto must = [&](const auto& result) {
        if (!result)
            state.SkipWithError(result.error().display().c_str());
        benchmark::DoNotOptimize(result);
    };
    for (auto _ : state) {
        // The whole command runs first in each iteration and the parts follow over much the same
        // data. The parts may therefore find warm caches, and their times need not add up to the
        // command's.
        times.time([&] {
            auto home = catalog::home_sections(lib);
            if (!home) {
                state.SkipWithError(home.error().message().c_str());
                return;
            }
            benchmark::DoNotOptimize(zuno::domain::wire::write_json(*home));
        });
        auto sources = parts.time("sources", [&] { return store::recent_play_sources(db, 16); });
        must(sources);
        // Follows the sources in order until enough rows are found. A source whose row is gone
        // costs a lookup but does not count, so more lookups than entries can happen; kinds other
        // than album and artist are passed over without a read.
        parts.time("lookups", [&] {
            std::size_t found = 0;
            // If the source read failed, an empty list takes its place and the loop does nothing.
            // The conditional makes a temporary vector, which the range-for keeps alive until the
            // loop ends.
            for (const auto& source : sources ? *sources : std::vector<store::PlaySourceRef>{}) {
                if (found == catalog::kContinueListeningEntries)
                    break;
                if (source.kind == "album") {
                    auto row = store::fetch_album_row(db, source.id);
                    must(row);
                    // The outer test is whether the read succeeded, the inner one whether it found
                    // a row.
                    found += row && *row ? 1 : 0;
                } else if (source.kind == "artist") {
                    auto row = store::artist_row_by_id(db, source.id);
                    must(row);
                    found += row && *row ? 1 : 0;
                }
            }
            return found;
        });
        // One query object serves two reads, so their order matters: liked is switched on for the
        // favorites and stays on, which would filter the recently added albums if they came
        // second.
        store::AlbumQuery query;
        query.dir = zuno::domain::SortDirDto::Desc;
        query.limit = 20;
        query.sort = zuno::domain::AlbumSortDto::Added;
        must(parts.time("recently_added", [&] { return store::list_albums(db, query); }));
        query.sort = zuno::domain::AlbumSortDto::LikedAt;
        query.liked = true;
        must(parts.time("favorites", [&] { return store::list_albums(db, query); }));
        must(parts.time("rediscover", [&] {
            // The cutoff is the fixed moment less the catalog's own constant, so a change of that
            // constant carries over to this timing.
            return store::rediscover_albums(db, now - catalog::kRediscoverAfterMs, 20);
        }));
        must(parts.time("on_this_day", [&] { return store::on_this_day_albums(db, now, 20); }));
        must(parts.time("totals", [&] { return store::library_totals(db); }));
        must(parts.time("liked_songs", [&] { return store::favorite_counts(db); }));
        must(parts.time("roots", [&] { return store::select_library_roots(db); }));
    }
    times.report(state);
    parts.report(state);
}
BENCHMARK(BM_HomeSections)->Unit(benchmark::kMillisecond)->Iterations(10);

// The plan of every statement, once, on stderr.
void BM_QueryPlans(benchmark::State& state) {
    using S = zuno::domain::AlbumSortDto;
    // The texts come from the store's own SQL functions, so the printed plans follow any change
    // made there. The first of each pair is only the heading printed above the plan.
    const std::vector<std::pair<std::string, std::string>> statements = {
        {"albums page, artist",
         store::albums_page_sql(S::Artist, zuno::domain::SortDirDto::Asc, false)},
        {"albums page, plays",
         store::albums_page_sql(S::Plays, zuno::domain::SortDirDto::Desc, false)},
        {"albums page, likedAt",
         store::albums_page_sql(S::LikedAt, zuno::domain::SortDirDto::Desc, true)},
        {"albums count", store::albums_count_sql(false)},
        {"album card", store::fetch_album_row_sql()},
        {"album facts", store::album_facts_sql()},
        {"album songs", store::album_tracks_sql()},
        {"more by artist", store::more_by_artist_sql()},
        {"recent play sources", store::recent_play_sources_sql()},
        {"rediscover", store::rediscover_albums_sql()},
        {"on this day", store::on_this_day_albums_sql()},
        {"library totals", store::library_totals_sql()},
    };
    for (auto _ : state) {
        for (const auto& [name, sql] : statements) {
            std::fprintf(stderr, "-- %s\n", name.c_str());
            // EXPLAIN QUERY PLAN describes a statement without running it, so its parameters can
            // stay unbound. It returns four columns, read here as three integers and a text.
            auto rows = sqlite::collect_rows(
                plain_connection(), "EXPLAIN QUERY PLAN " + sql,
                sqlite::columns<std::int64_t, std::int64_t, std::int64_t, std::string>());
            if (!rows) {
                state.SkipWithError(rows.error().text().c_str());
                return;
            }
            // The id and parent numbers are printed because they carry the nesting: a step belongs
            // under the line whose id equals its parent, and parent 0 is the top level.
            for (const auto& [id, parent, unused, detail] : *rows)
                std::fprintf(stderr, "%lld %lld %s\n", static_cast<long long>(id),
                             static_cast<long long>(parent), detail.c_str());
        }
    }
}
// A single iteration keeps the plans from being printed again for every repeat the framework would
// otherwise choose.
BENCHMARK(BM_QueryPlans)->Iterations(1);

}  // namespace
