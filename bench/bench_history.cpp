// The listening history over the 100,000-track library with 1,000,000 plays over ten years
// (a daily and weekly rhythm, Zipf-popular tracks, 85 % counted, 10 % skipped, 5 % partial,
// sources as the track library's builder sets them). Goals (reported, not gated): a page of 100
// (the first, one 900,000 plays deep, one month) p95 <= 10 ms; a page of 500 p95 <= 30 ms; a
// text matching about 1 % of the plays p95 <= 50 ms; a text matching nothing walks every play
// (its time and plan are reported); removing 5,000 plays <= 200 ms (beside it, in the same run,
// the removal as first written: a statement and the statistics trigger per play, and the removal
// on the play indexes of the schema before the counted flag joined the track index); clearing
// 1,000,000 plays <= 3 s, with its writer hold beside the writer's 5 s acquire time-out. The load
// average is printed before the figures.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "lib/sqlite/connection.hpp"
#include "lib/sqlite/rows.hpp"
#include "lib/sqlite/transaction.hpp"
#include "lib/sqlite/wal_checkpointer.hpp"
#include "million_play_library.hpp"
#include "percentiles.hpp"
#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/core/history/history_page.hpp"
#include "zuno/domain/wire/io.hpp"
#include "zuno/store/folder_paths.hpp"
#include "zuno/store/history_pages.hpp"
#include "zuno/store/track_rows.hpp"
#include "zuno/testing/made_once.hpp"
#include "zuno/testing/play_index_layout.hpp"
#include "zuno/testing/play_removal_reference.hpp"
#include "zuno/testing/track_library_builder.hpp"

namespace {

namespace stdfs = std::filesystem;
namespace store = zuno::store;
namespace sqlite = zuno::store::sqlite;
using zuno::testing::check;

using namespace zuno::bench::history_library;

// A library opened through the store, read-only use or a private copy for the writes.
struct HistoryLibrary {
    stdfs::path copy_folder;
    std::shared_ptr<zuno::core::catalog::CatalogStore> catalog;

    explicit HistoryLibrary(bool writable, const store::OpenOptions& options = {}) {
        auto path = history_library_path();
        if (writable) {
            copy_folder = stdfs::temp_directory_path() / "zuno-bench-history";
            stdfs::remove_all(copy_folder);
            stdfs::create_directories(copy_folder);
            stdfs::copy_file(path, copy_folder / "library.db");
            path = copy_folder / "library.db";
        }
        auto opened = store::open_store(path, options);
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

using RemovePlays = std::function<std::expected<std::uint64_t, std::string>(
    const store::Store&, std::span<const std::int64_t>)>;

// A removal run on the writer's one connection, as every write of the store is.
using RemovePlaysOnWriter = std::function<std::expected<std::uint64_t, std::string>(
    sqlite::Connection&, std::span<const std::int64_t>)>;

RemovePlays on_writer(RemovePlaysOnWriter remove) {
    return [remove = std::move(remove)](
               const store::Store& store,
               std::span<const std::int64_t> ids) -> std::expected<std::uint64_t, std::string> {
        auto lease = store.writer->acquire();
        if (!lease)
            return std::unexpected(lease.error().message);
        return remove(**lease, ids);
    };
}

// Removes 5,000 plays spread over the newest million (each on pages of its own in the play table
// and every index) and puts them back untimed. Beside the time: the part from the commit's start
// to the answer (the write-ahead log written; with `checkpoint_in_commit` also the checkpoint
// the commit then runs once the log is long, as SQLite's automatic one does), the time after the
// answer until the store's own thread has copied the log, and the pages written to the log.
// With `layout`, the copy is first given those play indexes.
void time_removal(benchmark::State& state, const RemovePlays& remove,
                  bool checkpoint_in_commit = false,
                  const zuno::testing::PlayIndexes* layout = nullptr) {
    print_load();
    // When the delete, the first statistics update, the trigger's making again and the commit
    // started, in the last removal.
    struct Marks {
        std::atomic<std::int64_t> delete_started{0};
        std::atomic<std::int64_t> stats_started{0};
        std::atomic<std::int64_t> trigger_started{0};
        std::atomic<std::int64_t> commit_started{0};
        void clear() {
            for (auto* mark : {&delete_started, &stats_started, &trigger_started, &commit_started})
                mark->store(0);
        }
    };
    auto marks = std::make_shared<Marks>();
    store::OpenOptions options;
    options.hooks.statement_observer = [marks](std::string_view sql) {
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        if (sql.starts_with("COMMIT"))
            marks->commit_started.store(now);
        else if (sql.starts_with("DELETE FROM play_events"))
            marks->delete_started.store(now);
        else if (sql.starts_with("CREATE TRIGGER"))
            marks->trigger_started.store(now);
        else if (sql.starts_with("UPDATE track_play_stats") && marks->stats_started.load() == 0)
            marks->stats_started.store(now);
    };
    const auto commit_started = [marks] { return marks->commit_started.load(); };
    HistoryLibrary library(true, options);
    sqlite::WalCheckpointer* checkpointer = nullptr;
    {
        auto lease = library.store().writer->acquire();
        require(lease.has_value() && (*lease)->checkpointer() != nullptr, "checkpoint thread");
        checkpointer = (*lease)->checkpointer();
        if (layout)
            zuno::testing::put_play_indexes(**lease, *layout);
    }
    // The new indexes' pages are copied from the log before the first removal.
    if (layout)
        require(checkpointer->wait_until_idle(std::chrono::minutes(1)), "checkpoint");
    // A stopped checkpoint thread takes no more asks: the writer checkpoints in its commits.
    if (checkpoint_in_commit)
        checkpointer->stop();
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
    zuno::bench::Percentiles commits;
    zuno::bench::Percentiles checkpoints;
    zuno::bench::Percentiles deletes;
    zuno::bench::Percentiles stats;
    std::int64_t pages = 0;
    for (auto _ : state) {
        std::uint64_t removed = 0;
        marks->clear();
        times.time([&] {
            auto gone = remove(library.store(), ids);
            if (!gone)
                state.SkipWithError(gone.error().c_str());
            else
                removed = *gone;
        });
        state.PauseTiming();
        const auto finished = std::chrono::steady_clock::now().time_since_epoch().count();
        const auto span_ms = [](std::int64_t from, std::int64_t to) {
            return static_cast<double>(to - from) / 1e6;
        };
        if (commit_started() != 0)
            commits.add_ms(span_ms(commit_started(), finished));
        // The delete statement up to the statistics' first update, the statistics' updates up
        // to the trigger's making again (for lists long enough to follow them once per track).
        if (marks->delete_started.load() != 0 && marks->stats_started.load() != 0 &&
            marks->trigger_started.load() != 0) {
            deletes.add_ms(span_ms(marks->delete_started.load(), marks->stats_started.load()));
            stats.add_ms(span_ms(marks->stats_started.load(), marks->trigger_started.load()));
        }
        if (removed != ids.size())
            state.SkipWithError("not every play was removed");
        // The log copied into the database on the store's own thread, after the answer.
        if (!checkpoint_in_commit) {
            require(checkpointer->wait_until_idle(std::chrono::minutes(1)), "checkpoint");
            const auto copied = std::chrono::steady_clock::now().time_since_epoch().count();
            checkpoints.add_ms(static_cast<double>(copied - finished) / 1e6);
        }
        {
            auto again = library.store().writer->acquire();
            require(again.has_value(), "writer");
            // The log still holds the removal's frames: nothing has written since.
            auto log =
                sqlite::with_statement(**again, "PRAGMA wal_checkpoint", [](sqlite::Statement& s) {
                    return sqlite::collect_rows(s, sqlite::column<std::int64_t>(1));
                });
            if (log && !log->empty())
                pages = log->front();
            check((*again)->exec("INSERT INTO play_events SELECT * FROM temp.saved_plays"),
                  "restore");
        }
        // The restore's own checkpoint is over before the next removal starts.
        require(checkpointer->wait_until_idle(std::chrono::minutes(1)), "checkpoint");
        state.ResumeTiming();
    }
    times.report(state);
    commits.report(state, "commit_");
    deletes.report(state, "delete_statement_");
    stats.report(state, "stats_updates_");
    checkpoints.report(state, "checkpoint_after_");
    state.counters["pages_written"] = static_cast<double>(pages);
}

std::expected<std::uint64_t, std::string> remove_through_store(const store::Store& store,
                                                               std::span<const std::int64_t> ids) {
    auto gone = store::remove_play_events(store, ids);
    if (!gone)
        return std::unexpected(gone.error().debug());
    return *gone;
}

void BM_history_remove_5000(benchmark::State& state) {
    time_removal(state, remove_through_store);
}

// The same removal with the log copied inside its commit, as before the checkpoint thread.
void BM_history_remove_5000_checkpoint_in_commit(benchmark::State& state) {
    time_removal(state, remove_through_store, true);
}

// The same removal on the play indexes of the schema before the counted flag joined the track
// index (two more b-trees: the counted plays by track and by time), in the same run.
constexpr std::int64_t kSchemaBeforeCountedInTrackIndex = 31;

void BM_history_remove_5000_layout_before(benchmark::State& state) {
    static const auto before =
        zuno::testing::play_indexes_of_schema(kSchemaBeforeCountedInTrackIndex);
    time_removal(state, remove_through_store, false, &before);
}

// The removal as it was first written (a statement and the statistics trigger per play), in the
// same run as the reference figure.
void BM_history_remove_5000_one_by_one(benchmark::State& state) {
    time_removal(state,
                 on_writer([](sqlite::Connection& connection, std::span<const std::int64_t> ids)
                               -> std::expected<std::uint64_t, std::string> {
                     auto gone = zuno::testing::remove_plays_one_by_one(connection, ids);
                     if (!gone)
                         return std::unexpected(gone.error().text());
                     return *gone;
                 }));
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

// Where the time of the row-by-row removal goes: the plays deleted by one statement in id order,
// the statistics trigger still run for every play.
void BM_history_remove_5000_trigger_per_play(benchmark::State& state) {
    time_removal(
        state, on_writer([](sqlite::Connection& connection, std::span<const std::int64_t> ids)
                             -> std::expected<std::uint64_t, std::string> {
            auto transaction =
                sqlite::Transaction::begin(connection, sqlite::Transaction::Kind::Immediate);
            if (!transaction)
                return std::unexpected(transaction.error().text());
            if (auto ran = connection.run(
                    "DELETE FROM play_events WHERE id IN (SELECT value FROM json_each(?1))",
                    store::ids_json_array(ids));
                !ran)
                return std::unexpected(ran.error().text());
            const auto removed = static_cast<std::uint64_t>(connection.changes());
            if (auto committed = transaction->commit(); !committed)
                return std::unexpected(committed.error().text());
            return removed;
        }));
}

BENCHMARK(BM_history_first_page_100)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_history_page_100_900000_deep)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_history_page_100_one_month)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_history_first_page_500)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_history_text_one_percent)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_history_text_matching_nothing)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_history_remove_5000_one_by_one)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_history_remove_5000_trigger_per_play)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_history_remove_5000_checkpoint_in_commit)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(BM_history_remove_5000_layout_before)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_history_remove_5000)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_history_clear_1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
