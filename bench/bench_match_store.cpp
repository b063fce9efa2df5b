// Track matching's store over a copy of the 100,000-track library, 30,000 of whose tracks are
// given match rows here (a third with three pending candidates, a third accepted on their own
// with one pending candidate beside, a third confirmed by the user, each with a recent tried
// row): `count_tracks_to_match`, `match_counts`, `online_match_status` through the headless host,
// `load_tracks_to_match(500)`, `record_match_result` of three candidates, and review pages at
// offset 0 and at the last page. Goals: the counts and the status p95 <= 60 ms, the load p95
// <= 20 ms, the record p95 <= 5 ms, the first review page p95 <= 15 ms; the last page is
// reported with its query plan (OFFSET is linear). No statistics are gathered, as in the
// program. The plans are printed first; the load average is a counter of each figure.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "lib/sqlite/connection.hpp"
#include "library_copy.hpp"
#include "percentiles.hpp"
#include "query_plan.hpp"
#include "zuno/core/commands/online/online_match_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/mb_match/match_review.hpp"
#include "zuno/core/mb_match/match_runner.hpp"
#include "zuno/core/online/build_online_context.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/store/matches.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace {

namespace store = zuno::store;
namespace core = zuno::core;
namespace ipc = zuno::core::ipc;
using store::sqlite::Connection;

// A fixed clock keeps runs alike: the tried rows are stamped from it at 1,699,913,600,000, one day
// earlier, and kCutoff and the recorded results are taken from the same value.
constexpr std::int64_t kNow = 1'700'000'000'000;
constexpr std::int64_t kMatchedTracks = 30'000;

// Throws with the statement and the database's own text, so a failed insert ends the setup instead
// of leaving a half-filled table to be timed.
void exec(Connection& db, const std::string& sql) {
    if (auto done = db.exec(sql); !done)
        throw std::runtime_error(sql + ": " + done.error().text());
}

// Reads the first column of the first row, so the query must give at least one row and a value
// that is not NULL. An aggregate such as MAX or COUNT suits it, as it gives one row whatever the
// table holds.
std::int64_t one_int(Connection& db, const std::string& sql) {
    auto statement = db.prepare(sql);
    if (!statement || !*statement->step())
        throw std::runtime_error(sql);
    return *statement->int64_at(0);
}

// Writes 60,000 match rows for 30,000 tracks. The first insert gives every track one row, the
// second adds two more to each n % 3 = 0 track and one to each n % 3 = 1 track: 30,000 + 20,000 +
// 10,000. The shares hold only while the library has at least kMatchedTracks tracks.
void add_match_rows(Connection& db) {
    // Used as the row source of all three inserts. row_number counts 1, 2, 3 without gaps even
    // where ids have them, and the shared order by id gives a track the same n each time, so its
    // status, extra candidates and outcome agree.
    const std::string matched =
        "(SELECT id, row_number() OVER (ORDER BY id) AS n FROM tracks ORDER BY id LIMIT " +
        std::to_string(kMatchedTracks) + ")";
    exec(db, "BEGIN");
    // The confidence spreads over 0.600 to 0.999 by id: id 1 gives 7919 % 400 = 319, so 0.919. The
    // mbid ends in 0 here and in k, 1 or 2, in the next insert, which keeps a track's candidates
    // distinct.
    exec(db,
         "INSERT INTO online_matches (entity, local_id, mbid, confidence, status, title, artist,"
         " album, year, track_number, track_count, length_ms, artist_mbid, release_mbid,"
         " updated_at) SELECT 'track', id, printf('%08x-0000-4000-8000-%012x', id, 0),"
         " 0.6 + (id * 7919 % 400) / 1000.0, CASE n % 3 WHEN 0 THEN 'pending' WHEN 1 THEN"
         " 'auto' ELSE 'confirmed' END, 'Title', 'Artist', 'Album', 2001, '4', 12, 200000,"
         " NULL, NULL, 1 FROM " +
             matched);
    // Confidence depends on id alone, so the two extra candidates of one track tie, between 0.600
    // and 0.899. For id 1 it is 104729 % 300 = 29, so 0.629.
    exec(db,
         "INSERT INTO online_matches (entity, local_id, mbid, confidence, status, title, artist,"
         " updated_at) SELECT 'track', id, printf('%08x-0000-4000-8000-%012x', id, k),"
         " 0.6 + (id * 104729 % 300) / 1000.0, 'pending', 'Title', 'Artist', 1 FROM " +
             matched +
             " JOIN (SELECT 1 AS k UNION ALL SELECT 2) WHERE n % 3 = 0 OR (n % 3 = 1"
             " AND k = 1)");
    exec(db, "INSERT INTO online_match_tried (track_id, tried_at, outcome) SELECT id, " +
                 std::to_string(kNow - 86'400'000) +
                 ", CASE n % 3 WHEN 0 THEN 'review' ELSE 'matched' END FROM " + matched);
    exec(db, "COMMIT");
    // No ANALYZE: the program never gathers statistics, so the plans timed here are its own.
}

// Member order matters, as members are destroyed from the last to the first: the host, runner and
// settings go before the store and the connection, and the folder that holds the database file
// goes last.
struct MatchLibrary {
    zuno::testing::TempFolder folder{"zuno-bench-match"};
    std::optional<Connection> db;
    std::shared_ptr<const store::Store> store;
    std::shared_ptr<core::SettingsService> settings;
    std::shared_ptr<core::mb_match::MatchRunner> runner;
    ipc::HeadlessHost host;
    std::int64_t next_record = 0;  // the next untried track that the record benchmark writes

    MatchLibrary() {
        const auto library = folder.path() / "library.db";
        db.emplace(zuno::bench::copy_track_library(library));
        add_match_rows(*db);
        store = std::make_shared<const store::Store>(zuno::bench::open_bench_store(library));
        zuno::domain::Settings initial;
        initial.online.enabled = true;
        initial.online.tag_matching = true;
        settings = std::make_shared<core::SettingsService>(*store, initial);
        // One flag is shared by the online context and the AppState, so both see the same safe
        // mode value.
        auto safe_mode = std::make_shared<std::atomic<bool>>(false);
        auto online = core::online::build_online_context(*store, settings, safe_mode);
        runner = std::make_shared<core::mb_match::MatchRunner>(
            online, core::mb_match::MatchRunner::Options{});
        auto state = std::make_shared<ipc::AppState>();
        state->store = store;
        state->settings = settings;
        state->safe_mode = safe_mode;
        state->online = online;
        state->match_runner = runner;
        // The host gets the same store, settings and runner as the direct calls use, so the status
        // command is measured on the same data. State and commands must be in place before the
        // first invoke.
        host.app().states().manage(state);
        ipc::register_match_commands(host.router());
        // Starts near the end of the ids, far from the first 30,000 tracks that were given rows.
        // If the largest id is 100,000, the 300 iterations write to 95,000 up to 95,299. The
        // margin of 5,000 leaves room for repeated runs.
        next_record = one_int(*db, "SELECT MAX(id) FROM tracks") - 5'000;

        zuno::bench::print_query_plan(*db, "count_tracks_to_match",
                                      store::matches::count_tracks_to_match_sql());
        zuno::bench::print_query_plan(*db, "load_tracks_to_match",
                                      store::matches::load_tracks_to_match_sql());
        zuno::bench::print_query_plan(*db, "match_counts", store::matches::match_counts_sql());
        zuno::bench::print_query_plan(*db, "the review page's ranked rows",
                                      store::matches::match_review_ranked_rows_sql(
                                          store::matches::MatchReviewStatus::Pending));
    }
    // The body runs before any member is destroyed, so the pools are closed while the store, the
    // database file and its folder still exist.
    ~MatchLibrary() { store::close_store_pools(*store); }
};

// Built at the first call and shared by every benchmark here, so rows written by the record
// benchmark stay for those that run after it. Each benchmark calls this before its loop, which
// keeps the copy and the inserts out of the figures.
MatchLibrary& library() {
    static MatchLibrary instance;
    return instance;
}

const std::int64_t kCutoff = kNow - store::matches::kMatchRetryWindowMs;

void BM_CountTracksToMatch(benchmark::State& state) {
    auto& lib = library();
    zuno::bench::LoadPercentiles p;
    for (auto _ : state) {
        p.time([&] {
            auto count = store::matches::count_tracks_to_match(*lib.store, kCutoff);
            if (!count)
                state.SkipWithError("count failed");
            benchmark::DoNotOptimize(count);
        });
    }
    p.report(state);
}
BENCHMARK(BM_CountTracksToMatch)->Iterations(40)->Unit(benchmark::kMillisecond);

void BM_MatchCounts(benchmark::State& state) {
    auto& lib = library();
    zuno::bench::LoadPercentiles p;
    for (auto _ : state) {
        p.time([&] {
            auto counts = store::matches::match_counts(*lib.store);
            if (!counts)
                state.SkipWithError("counts failed");
            benchmark::DoNotOptimize(counts);
        });
    }
    p.report(state);
}
BENCHMARK(BM_MatchCounts)->Iterations(40)->Unit(benchmark::kMillisecond);

// Goes through the host by command name, so the figure holds the command's dispatch and answer as
// well as the store's queries.
void BM_OnlineMatchStatus(benchmark::State& state) {
    auto& lib = library();
    zuno::bench::LoadPercentiles p;
    for (auto _ : state) {
        p.time([&] {
            auto outcome = lib.host.invoke("online_match_status");
            if (!outcome.resolved())
                state.SkipWithError("status failed");
        });
    }
    p.report(state);
}
BENCHMARK(BM_OnlineMatchStatus)->Iterations(40)->Unit(benchmark::kMillisecond);

void BM_LoadTracksToMatch500(benchmark::State& state) {
    auto& lib = library();
    zuno::bench::LoadPercentiles p;
    for (auto _ : state) {
        p.time([&] {
            auto rows = store::matches::load_tracks_to_match(*lib.store, 500, kCutoff);
            // Exactly 500 rows are required: a shorter answer would mean less work and a time that
            // can't be held against the goal.
            if (!rows || rows->size() != 500)
                state.SkipWithError("load failed");
            benchmark::DoNotOptimize(rows);
        });
    }
    p.report(state);
}
BENCHMARK(BM_LoadTracksToMatch500)->Iterations(100)->Unit(benchmark::kMillisecond);

void BM_RecordThreeCandidates(benchmark::State& state) {
    auto& lib = library();
    zuno::bench::LoadPercentiles p;
    std::vector<store::matches::NewMatchCandidate> candidates;
    for (int k = 0; k < 3; ++k) {
        // Built once outside the loop and reused for every track. The ids end in 0, 1 and 2, and
        // the confidences are 0.9, 0.8 and 0.7, best first.
        candidates.push_back({.mbid = "5b11f4ce-a62d-471e-81fc-a69a8278c7d" + std::to_string(k),
                              .confidence = 0.9 - k * 0.1,
                              .title = "Title",
                              .artist = "Artist",
                              .album = "Album",
                              .year = 2001,
                              .track_number = "4",
                              .track_count = 12,
                              .length_ms = 200'000,
                              .artist_mbid = std::nullopt,
                              .release_mbid = std::nullopt});
    }
    for (auto _ : state) {
        // Each iteration takes a new track, so it times a first record and not the replacing of
        // earlier candidates. The counter lives in the library and goes on across repeated runs.
        const std::int64_t id = lib.next_record++;
        // Keeps the path lookup out of Google Benchmark's own time column. The percentiles never
        // include it, as p.time wraps the record call alone.
        state.PauseTiming();
        const std::string path = [&] {
            auto statement =
                lib.db->prepare("SELECT path FROM tracks WHERE id = " + std::to_string(id));
            // The statement ends with this lambda, so the setup connection holds no open read when
            // the store writes. An id without a row, or a NULL path, gives an empty string.
            return statement && *statement->step() ? statement->text_at(0).value_or("")
                                                   : std::string();
        }();
        state.ResumeTiming();
        p.time([&] {
            auto outcome =
                store::matches::record_match_result(*lib.store, id, path, candidates, 0, kNow);
            if (!outcome)
                state.SkipWithError("record failed");
        });
    }
    p.report(state);
}
BENCHMARK(BM_RecordThreeCandidates)->Iterations(300)->Unit(benchmark::kMillisecond);

// Asks for 100 entries at the offset. An empty page counts as a failure, so the offset must lie
// within the pending entries.
void review_page(benchmark::State& state, std::int64_t offset) {
    auto& lib = library();
    zuno::bench::LoadPercentiles p;
    for (auto _ : state) {
        p.time([&] {
            auto page = core::mb_match::match_review_page(
                *lib.store, zuno::domain::MatchReviewKind::Pending, offset, 100);
            if (!page || page->empty())
                state.SkipWithError("review failed");
            benchmark::DoNotOptimize(page);
        });
    }
    p.report(state);
}

void BM_ReviewFirstPage(benchmark::State& state) {
    review_page(state, 0);
}
BENCHMARK(BM_ReviewFirstPage)->Iterations(100)->Unit(benchmark::kMillisecond);

void BM_ReviewLastPage(benchmark::State& state) {
    auto& lib = library();
    // Counted when the benchmark runs, because the record benchmark may have added tracks before
    // it. DISTINCT counts a track with three pending candidates once, as the offset steps over
    // tracks.
    const std::int64_t tracks = one_int(
        *lib.db, "SELECT COUNT(DISTINCT local_id) FROM online_matches WHERE status = 'pending'");
    // Rounds down to the start of the last page. With 20,000 tracks, 19,999 / 100 * 100 gives
    // 19,900; without the minus one it would give 20,000, just past the end, and an empty page.
    state.counters["offset"] = static_cast<double>((tracks - 1) / 100 * 100);
    review_page(state, (tracks - 1) / 100 * 100);
}
BENCHMARK(BM_ReviewLastPage)->Iterations(40)->Unit(benchmark::kMillisecond);

}  // namespace
