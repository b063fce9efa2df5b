// The listening history over the 100,000-track library with 1,000,000 plays over ten years
// (a daily and weekly rhythm, Zipf-popular tracks, 85 % counted, 10 % skipped, 5 % partial,
// sources as the track library's builder sets them). Goals (reported, not gated): a page of 100
// (the first, one 900,000 plays deep, one month) p95 <= 10 ms; a page of 500 p95 <= 30 ms; a
// text matching about 1 % of the plays p95 <= 50 ms; a text matching nothing walks every play
// (its time and plan are reported); removing 5,000 plays <= 200 ms; clearing 1,000,000 plays
// <= 3 s, with its writer hold beside the writer's 5 s acquire time-out. The load average is
// printed before the figures.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "lib/sqlite/connection.hpp"
#include "lib/sqlite/rows.hpp"
#include "lib/sqlite/transaction.hpp"
#include "percentiles.hpp"
#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/core/history/history_page.hpp"
#include "zuno/domain/wire/io.hpp"
#include "zuno/store/folder_paths.hpp"
#include "zuno/store/history_pages.hpp"
#include "zuno/testing/made_once.hpp"
#include "zuno/testing/track_library_builder.hpp"

namespace {

namespace stdfs = std::filesystem;
namespace store = zuno::store;
namespace sqlite = zuno::store::sqlite;
using zuno::testing::check;

void require(bool holds, const char* what) {
    if (!holds)
        throw std::runtime_error(what);
}

constexpr int kPlays = 1'000'000;
constexpr std::int64_t kDayMs = 86'400'000;
constexpr std::int64_t kDays = 3'652;  // ten years
constexpr std::int64_t kNowMs = 1'760'000'000'000;
constexpr std::int64_t kFirstDayMs = kNowMs - kDays * kDayMs;

// Listening by hour of the day (evenings most) and by weekday (weekends more).
constexpr double kHourWeight[24] = {2, 1, 0.5, 0.3, 0.2, 0.3, 1, 3, 5,  4, 3, 3,
                                    4, 3, 3,   3,   4,   6,   8, 9, 10, 9, 7, 4};
constexpr double kWeekdayWeight[7] = {1, 1, 1, 1, 1.2, 1.6, 1.5};

// The plays, oldest first so that ids follow time as the player writes them.
void write_plays(sqlite::Connection& db) {
    std::mt19937_64 random(98);
    const auto tracks = sqlite::with_statement(
        db, "SELECT id, duration_ms FROM tracks ORDER BY id", [](sqlite::Statement& s) {
            return sqlite::collect_rows(s, sqlite::columns<std::int64_t, std::int64_t>());
        });
    require(tracks.has_value(), "tracks");
    std::vector<std::size_t> popularity(tracks->size());
    for (std::size_t i = 0; i < popularity.size(); ++i)
        popularity[i] = i;
    std::shuffle(popularity.begin(), popularity.end(), random);
    const zuno::testing::Zipf track_zipf(static_cast<int>(tracks->size()));
    std::discrete_distribution<int> hour(std::begin(kHourWeight), std::end(kHourWeight));
    std::vector<double> day_weights(static_cast<std::size_t>(kDays));
    for (std::size_t d = 0; d < day_weights.size(); ++d)
        day_weights[d] = kWeekdayWeight[d % 7] * (0.5 + static_cast<double>(d) / kDays);
    std::discrete_distribution<std::int64_t> day(day_weights.begin(), day_weights.end());
    std::vector<std::int64_t> starts(kPlays);
    for (auto& start : starts)
        start = kFirstDayMs + day(random) * kDayMs + hour(random) * 3'600'000 +
                static_cast<std::int64_t>(random() % 3'600'000);
    std::sort(starts.begin(), starts.end());

    check(db.exec("DELETE FROM play_events; DELETE FROM track_play_stats"), "old plays");
    auto play = db.prepare(
        "INSERT INTO play_events (track_id, started_at, played_ms, completed, skipped, counted) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    require(play.has_value(), "prepare play");
    std::uniform_int_distribution<int> percent(0, 99);
    for (const auto start : starts) {
        const auto& [id, duration] =
            (*tracks)[popularity[static_cast<std::size_t>(track_zipf.draw(random))]];
        const int outcome = percent(random);
        const bool counted = outcome < 85;
        const bool skipped = outcome >= 85 && outcome < 95;
        const std::int64_t heard = counted   ? duration
                                   : skipped ? static_cast<std::int64_t>(random() % 30'000)
                                             : duration / 3;
        play->reset();
        check(play->bind_all(id, start, heard, std::int64_t{counted}, std::int64_t{skipped},
                             std::int64_t{counted}),
              "bind play");
        check(play->run(), "play");
    }
    check(db.exec("UPDATE play_events SET source_kind = CASE id % 5 WHEN 0 THEN 'album' WHEN 1 "
                  "THEN 'playlist' WHEN 2 THEN 'artist' WHEN 3 THEN 'radio' END"),
          "play sources");
}

// The library with its history, built on first use and kept beside the track library.
stdfs::path history_library_path() {
    const auto base = zuno::testing::track_library_path();
    zuno::testing::KeyDigest key;
    key.add(base.parent_path().filename().string()).add("history-plays-1").add(kPlays);
    const auto folder = zuno::testing::made_once(
        base.parent_path().parent_path(), "zuno-history-library", key.hex(),
        [&](const stdfs::path& made) {
            stdfs::copy_file(base, made / "library.db");
            auto db = sqlite::Connection::open((made / "library.db").string(),
                                               sqlite::OpenMode::ReadWrite);
            require(db.has_value(), "open the copy");
            auto transaction =
                sqlite::Transaction::begin(*db, sqlite::Transaction::Kind::Immediate);
            require(transaction.has_value(), "begin");
            write_plays(*db);
            check(transaction->commit(), "commit");
            check(db->exec("PRAGMA wal_checkpoint(TRUNCATE)"), "checkpoint");
        });
    return folder / "library.db";
}

// A library opened through the store, read-only use or a private copy for the writes.
struct HistoryLibrary {
    stdfs::path copy_folder;
    std::shared_ptr<zuno::core::catalog::CatalogStore> catalog;

    explicit HistoryLibrary(bool writable) {
        auto path = history_library_path();
        if (writable) {
            copy_folder = stdfs::temp_directory_path() / "zuno-bench-history";
            stdfs::remove_all(copy_folder);
            stdfs::create_directories(copy_folder);
            stdfs::copy_file(path, copy_folder / "library.db");
            path = copy_folder / "library.db";
        }
        auto opened = store::open_store(path);
        if (!opened)
            throw std::runtime_error(opened.error().debug());
        catalog = zuno::core::catalog::make_catalog_store(opened->store);
    }
    ~HistoryLibrary() {
        store::close_store_pools(catalog->store);
        if (!copy_folder.empty())
            stdfs::remove_all(copy_folder);
    }
    const store::Store& store() const { return catalog->store; }

    // One value of a query on a reader.
    std::int64_t value(const std::string& sql) const {
        auto lease = store().reader->acquire();
        require(lease.has_value(), "reader");
        auto got = sqlite::with_statement(**lease, sql, [](sqlite::Statement& s) {
            return sqlite::one_value<std::int64_t>(s, "a value");
        });
        require(got.has_value(), sql.c_str());
        return *got;
    }
};

HistoryLibrary& reading() {
    static HistoryLibrary library(false);
    return library;
}

void print_load() {
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) == 3)
        std::fprintf(stderr, "load average: %.2f %.2f %.2f\n", load[0], load[1], load[2]);
}

void time_pages(benchmark::State& state, const zuno::domain::HistoryPageArgs& args) {
    reading();
    zuno::bench::Percentiles times;
    std::size_t events = 0;
    for (auto _ : state) {
        times.time([&] {
            auto page = zuno::core::history::read_history_page(*reading().catalog, args);
            if (!page) {
                state.SkipWithError(page.error().message().c_str());
                return;
            }
            events = page->events.size();
            benchmark::DoNotOptimize(zuno::domain::wire::write_json(*page));
        });
    }
    times.report(state);
    state.counters["events"] = static_cast<double>(events);
}

zuno::domain::HistoryPageArgs page_of(std::int64_t limit) {
    zuno::domain::HistoryPageArgs args;
    args.limit = limit;
    return args;
}

void BM_history_first_page_100(benchmark::State& state) {
    print_load();
    time_pages(state, page_of(100));
}

void BM_history_page_100_900000_deep(benchmark::State& state) {
    auto args = page_of(100);
    const std::string position =
        "FROM play_events ORDER BY started_at DESC, id DESC LIMIT 1 OFFSET 899999";
    args.after = zuno::domain::HistoryCursorDto{reading().value("SELECT started_at " + position),
                                                reading().value("SELECT id " + position)};
    time_pages(state, args);
}

void BM_history_page_100_one_month(benchmark::State& state) {
    auto args = page_of(100);
    args.since_ms = kNowMs - 400 * kDayMs;
    args.until_ms = *args.since_ms + 30 * kDayMs;
    time_pages(state, args);
}

void BM_history_first_page_500(benchmark::State& state) {
    time_pages(state, page_of(500));
}

// The name of the artist whose plays come nearest to 1 % of all, as a text filter.
std::string one_percent_text() {
    auto lease = reading().store().reader->acquire();
    require(lease.has_value(), "reader");
    auto name = sqlite::with_statement(
        **lease,
        "SELECT a.name FROM play_events pe JOIN track_artists ta ON ta.track_id = pe.track_id "
        "AND ta.role = 'main' JOIN artists a ON a.id = ta.artist_id GROUP BY a.id "
        "ORDER BY ABS(COUNT(*) - ?1) LIMIT 1",
        [](sqlite::Statement& s) { return sqlite::one_value<std::string>(s, "an artist"); },
        std::int64_t{kPlays / 100});
    require(name.has_value(), "the 1 % artist");
    return *name;
}

void BM_history_text_one_percent(benchmark::State& state) {
    static const std::string text = one_percent_text();
    auto args = page_of(100);
    args.text = text;
    const auto like = store::like_contains_pattern(text);
    state.SetLabel("\"" + text + "\"");
    state.counters["matching_plays_pct"] =
        100.0 *
        static_cast<double>(reading().value(
            "SELECT COUNT(*) FROM play_events pe JOIN tracks t ON t.id = pe.track_id WHERE "
            "t.title LIKE '" +
            *like + "' ESCAPE '\\' OR t.artist_text LIKE '" + *like +
            "' ESCAPE '\\' OR t.album_title LIKE '" + *like + "' ESCAPE '\\'")) /
        kPlays;
    time_pages(state, args);
}

void BM_history_text_matching_nothing(benchmark::State& state) {
    auto args = page_of(100);
    args.text = "qqzx-matches-nothing";
    static bool printed = false;
    if (!printed) {
        printed = true;
        auto lease = reading().store().reader->acquire();
        require(lease.has_value(), "reader");
        auto plan = sqlite::with_statement(
            **lease,
            "EXPLAIN QUERY PLAN SELECT pe.id FROM play_events AS pe INDEXED BY "
            "idx_play_events_started CROSS JOIN tracks AS t ON t.id = pe.track_id WHERE "
            "t.missing_since IS NULL AND t.root_offline = 0 AND ?1 IS NULL AND ?2 IS NULL AND "
            "pe.started_at >= ?4 AND pe.started_at < ?5 AND (?6 IS NULL OR t.title LIKE ?6 "
            "ESCAPE '\\') ORDER BY pe.started_at DESC, pe.id DESC LIMIT ?3",
            [](sqlite::Statement& s) {
                return sqlite::collect_rows(s, sqlite::column<std::string>(3));
            });
        if (plan)
            for (const auto& step : *plan)
                std::fprintf(stderr, "text matching nothing, plan: %s\n", step.c_str());
    }
    time_pages(state, args);
}

void BM_history_remove_5000(benchmark::State& state) {
    HistoryLibrary library(true);
    const auto top = library.value("SELECT MAX(id) FROM play_events");
    std::vector<std::int64_t> ids;
    for (std::int64_t i = 0; i < 5'000; ++i)
        ids.push_back(top - 200 * i);  // spread over the newest million
    {
        // The rows to put back after each removal.
        auto lease = library.store().writer->acquire();
        require(lease.has_value(), "writer");
        check((*lease)->exec("CREATE TEMP TABLE saved_plays AS SELECT * FROM play_events WHERE "
                             "id % 200 = " +
                             std::to_string(top % 200) + " AND id > " +
                             std::to_string(top - 1'000'000)),
              "save plays");
    }
    zuno::bench::Percentiles times;
    for (auto _ : state) {
        state.ResumeTiming();
        std::uint64_t removed = 0;
        times.time([&] {
            auto gone = store::remove_play_events(library.store(), ids);
            if (!gone)
                state.SkipWithError(gone.error().debug().c_str());
            else
                removed = *gone;
        });
        state.PauseTiming();
        if (removed != ids.size())
            state.SkipWithError("not every play was removed");
        {
            auto again = library.store().writer->acquire();
            require(again.has_value(), "writer");
            check((*again)->exec("INSERT INTO play_events SELECT * FROM temp.saved_plays"),
                  "restore");
        }
        state.ResumeTiming();
    }
    times.report(state);
}

void BM_history_clear_1000000(benchmark::State& state) {
    zuno::bench::Percentiles times;
    for (auto _ : state) {
        state.PauseTiming();
        auto library = std::make_unique<HistoryLibrary>(true);
        const auto plays = library->value("SELECT COUNT(*) FROM play_events");
        state.ResumeTiming();
        times.time([&] {
            auto gone = store::clear_play_events(library->store());
            if (!gone || static_cast<std::int64_t>(*gone) != plays)
                state.SkipWithError("the clear did not remove every play");
        });
        state.PauseTiming();
        library.reset();
        state.ResumeTiming();
    }
    // The clear is one statement on the writer's one connection: its time is the writer's hold.
    times.report(state, "writer_hold_");
    state.counters["acquire_timeout_ms"] = 5'000;
}

BENCHMARK(BM_history_first_page_100)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_history_page_100_900000_deep)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_history_page_100_one_month)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_history_first_page_500)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_history_text_one_percent)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_history_text_matching_nothing)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_history_remove_5000)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_history_clear_1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
