// Background enrichment's store over a copy of the 100,000-track library, given here 30,000
// match rows (a third pending, a third accepted on their own and a third confirmed, the accepted
// ones with an artist and a release id), lyrics on a third of the tracks (plain sidecar, plain
// embedded and timed in turn) and a cover on every fourth album. Timed: `count_enrich_left` of
// each feature, `enrich_status` whole (the four counts of the program's host), and
// `find_enrich_candidates` with limit 1 at the start and with 90 % of each feature's items
// tried. Goals: each count p95 <= 40 ms, the status p95 <= 150 ms, each find p95 <= 5 ms. The
// query plan of each statement is printed first; the load average is a counter of each figure.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "enrich_bench_settings.hpp"
#include "lib/sqlite/connection.hpp"
#include "library_copy.hpp"
#include "percentiles.hpp"
#include "query_plan.hpp"
#include "zuno/core/enrich/enrich_shared.hpp"
#include "zuno/core/enrich/enrich_status.hpp"
#include "zuno/core/enrich/program_enrich_host.hpp"
#include "zuno/core/mb_match/match_runner.hpp"
#include "zuno/core/online/build_online_context.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/store/enrich.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace {

namespace store = zuno::store;
namespace core = zuno::core;
using store::enrich::EnrichStoreFeature;
using store::sqlite::Connection;

constexpr std::int64_t kMatchedTracks = 30'000;

void exec(Connection& db, const std::string& sql) {
    if (auto done = db.exec(sql); !done)
        throw std::runtime_error(sql + ": " + done.error().text());
}

std::int64_t now_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void add_enrichment_rows(Connection& db) {
    const std::string matched =
        "(SELECT id, row_number() OVER (ORDER BY id) AS n FROM tracks ORDER BY id LIMIT " +
        std::to_string(kMatchedTracks) + ")";
    exec(db, "BEGIN");
    exec(db,
         "INSERT INTO online_matches (entity, local_id, mbid, confidence, status, title, artist,"
         " artist_mbid, release_mbid, updated_at) SELECT 'track', id,"
         " printf('%08x-0000-4000-8000-%012x', id, 0), 0.9, CASE n % 3 WHEN 0 THEN 'pending'"
         " WHEN 1 THEN 'auto' ELSE 'confirmed' END, 'Title', 'Artist',"
         " printf('%08x-0000-4000-8000-%012x', id % 997, 1),"
         " printf('%08x-0000-4000-8000-%012x', id % 4999, 2), 1 FROM " +
             matched);
    exec(db, "INSERT INTO online_match_tried (track_id, tried_at, outcome) SELECT id, " +
                 std::to_string(now_ms() - 86'400'000) + ", 'matched' FROM " + matched);
    exec(db,
         "INSERT OR REPLACE INTO lyrics (track_id, source, kind, content) SELECT id,"
         " CASE id % 9 WHEN 0 THEN 'sidecar' WHEN 3 THEN 'embedded' ELSE 'sidecar' END,"
         " CASE id % 9 WHEN 6 THEN 'synced' ELSE 'plain' END, 'la la' FROM tracks"
         " WHERE id % 3 = 0");
    exec(db, "UPDATE albums SET cover_hash = printf('%032x.jpg', id) WHERE id % 4 = 0");
    exec(db, "COMMIT");
    // No ANALYZE: the program never runs it, so the plans here are those it gets.
}

struct EnrichLibrary {
    zuno::testing::TempFolder folder{"zuno-bench-enrich"};
    std::optional<Connection> db;
    std::shared_ptr<const store::Store> store;
    std::shared_ptr<core::enrich::EnrichShared> shared;

    EnrichLibrary() {
        const auto library = folder.path() / "library.db";
        db.emplace(zuno::bench::copy_track_library(library));
        add_enrichment_rows(*db);
        store = std::make_shared<const store::Store>(zuno::bench::open_bench_store(library));
        auto settings =
            std::make_shared<core::SettingsService>(*store, zuno::bench::every_enrichment_on());
        auto safe_mode = std::make_shared<std::atomic<bool>>(false);
        auto online = core::online::build_online_context(*store, settings, safe_mode);
        core::enrich::EnrichStepParts parts;
        parts.online = online;
        parts.match_runner = std::make_shared<core::mb_match::MatchRunner>(
            online, core::mb_match::MatchRunner::Options{});
        auto host = std::make_shared<core::enrich::ProgramEnrichHost>(
            settings, safe_mode, zuno::core::audio::IsPlayingProbe{}, std::move(parts));
        shared = std::make_shared<core::enrich::EnrichShared>(
            host, std::make_shared<core::runtime::SteadyClock>());
        for (const auto feature : {EnrichStoreFeature::Lyrics, EnrichStoreFeature::Covers,
                                   EnrichStoreFeature::ArtistInfo}) {
            const std::string name(store::enrich::enrich_feature_name(feature));
            zuno::bench::print_query_plan(*db, ("count_enrich_left " + name).c_str(),
                                          store::enrich::count_enrich_left_sql(feature));
            zuno::bench::print_query_plan(*db, ("find_enrich_candidates " + name).c_str(),
                                          store::enrich::find_enrich_candidates_sql(feature));
        }
    }
    ~EnrichLibrary() { store::close_store_pools(*store); }

    std::int64_t cutoff(EnrichStoreFeature feature) const {
        return now_ms() - store::enrich::enrich_window_ms(feature);
    }
};

EnrichLibrary& library() {
    static EnrichLibrary instance;
    return instance;
}

EnrichStoreFeature feature_of(const benchmark::State& state) {
    return static_cast<EnrichStoreFeature>(state.range(0));
}

void BM_CountEnrichLeft(benchmark::State& state) {
    auto& lib = library();
    const auto feature = feature_of(state);
    zuno::bench::LoadPercentiles p;
    for (auto _ : state) {
        p.time([&] {
            auto count = store::enrich::count_enrich_left(*lib.store, feature, lib.cutoff(feature));
            if (!count)
                state.SkipWithError("count failed");
            else
                state.counters["left"] = static_cast<double>(*count);
        });
    }
    p.report(state);
}
BENCHMARK(BM_CountEnrichLeft)->DenseRange(0, 2)->Iterations(40)->Unit(benchmark::kMillisecond);

void BM_EnrichStatus(benchmark::State& state) {
    auto& lib = library();
    core::runtime::BlockingPool pool;  // as the command counts, on the blocking pool
    zuno::bench::LoadPercentiles p;
    for (auto _ : state) {
        p.time([&] {
            auto status = core::enrich::read_enrich_status(*lib.shared, &pool);
            if (!status)
                state.SkipWithError("status failed");
            benchmark::DoNotOptimize(status);
        });
    }
    p.report(state);
}
BENCHMARK(BM_EnrichStatus)->Iterations(40)->Unit(benchmark::kMillisecond);

void find_first(benchmark::State& state, EnrichLibrary& lib) {
    const auto feature = feature_of(state);
    zuno::bench::LoadPercentiles p;
    for (auto _ : state) {
        p.time([&] {
            auto ids =
                store::enrich::find_enrich_candidates(*lib.store, feature, lib.cutoff(feature), 1);
            if (!ids || ids->size() != 1)
                state.SkipWithError("find failed");
            benchmark::DoNotOptimize(ids);
        });
    }
    p.report(state);
}

void BM_FindFirstCandidateAtTheStart(benchmark::State& state) {
    find_first(state, library());
}
BENCHMARK(BM_FindFirstCandidateAtTheStart)
    ->DenseRange(0, 2)
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

// The lowest 90 % of the feature's candidates get a recent attempt, then go again.
void BM_FindFirstCandidateNinetyPercentDone(benchmark::State& state) {
    auto& lib = library();
    const auto feature = feature_of(state);
    const std::string name(store::enrich::enrich_feature_name(feature));
    const auto cutoff = std::to_string(lib.cutoff(feature));
    std::string candidates = store::enrich::find_enrich_candidates_sql(feature);
    candidates.replace(candidates.find("?1"), 2, cutoff);
    candidates.replace(candidates.find("?2"), 2, "-1");
    exec(*lib.db,
         "CREATE TEMP TABLE wanted AS SELECT id, row_number() OVER (ORDER BY id) AS n "
         "FROM (" +
             candidates + ")");
    exec(*lib.db, "INSERT INTO enrich_tried (feature, subject_id, tried_at) SELECT '" + name +
                      "', id, " + std::to_string(now_ms()) +
                      " FROM temp.wanted WHERE n * 10 <= (SELECT COUNT(*) * 9 FROM temp.wanted)");
    find_first(state, lib);
    exec(*lib.db, "DELETE FROM enrich_tried; DROP TABLE temp.wanted");
}
BENCHMARK(BM_FindFirstCandidateNinetyPercentDone)
    ->DenseRange(0, 2)
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

}  // namespace
