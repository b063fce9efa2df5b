// The playlist commands through the headless host, on copies of the 100,000-track library with
// playlists added here: the sidebar list with 200 manual playlists holding 100,000 entries in all
// beside 10 live smart ones, the same at the limit (1,000 playlists, 50 of them live smart), one
// playlist's header (manual and live smart), a creation with 10,000 tracks, and the sidebar's
// tree at the limit: the folder list with 200 folders three levels deep, and a playlist moved
// among the 1,000 of the top level; and the list's pieces one by one (its rows, the shared totals
// of its live smart playlists, every summary in turn). Each reports p50 and p95 in milliseconds
// with the one-minute load average. The store's catalogue index is read beside it, as the
// program runs, and current before each read of the list or a header.
// Goals (reported, not gated): the list p95 at most 150 ms in the first case and 1 s at the
// limit; the header p95 at most 5 ms (manual) and 50 ms (live smart); the creation p95 at most
// 150 ms; the folder list p95 at most 5 ms and the playlist move p95 at most 20 ms.
#include <benchmark/benchmark.h>

#include "percentiles.hpp"

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "lib/sqlite/connection.hpp"
#include "lib/sqlite/rows.hpp"
#include "zuno/core/commands/playlists/playlist_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/playlists/playlists_state.hpp"
#include "zuno/store/catalog_index.hpp"
#include "zuno/store/playlists.hpp"
#include "zuno/store/store.hpp"
#include "zuno/store/stored_rules.hpp"
#include "zuno/testing/smart_preview_documents.hpp"
#include "zuno/testing/track_library_builder.hpp"

namespace {

namespace core = zuno::core;
namespace store = zuno::store;
using nlohmann::json;
using zuno::domain::SmartRules;
using zuno::domain::SortBy;

constexpr std::int64_t kEntries = 100'000;

void run(store::sqlite::Connection& db, const std::string& sql) {
    zuno::testing::check(db.exec(sql), sql.substr(0, 60).c_str());
}

// A copy of the library with `manual` manual playlists sharing 100,000 entries evenly and `smart`
// live smart ones cycling through the documents and the sorts, and the commands over it.
class PlaylistLibrary {
  public:
    PlaylistLibrary(const std::string& name, int manual, int smart, int folders = 0)
        : folder_(std::filesystem::temp_directory_path() / ("zuno-bench-playlists-" + name)) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        const auto path = folder_ / "library.db";
        std::filesystem::copy_file(zuno::testing::track_library_path(), path);
        {
            auto db =
                store::sqlite::Connection::open(path.string(), store::sqlite::OpenMode::ReadWrite);
            if (!db)
                throw std::runtime_error(db.error().text());
            fill(*db, manual, smart, folders);
        }
        auto opened = store::open_store(path);
        if (!opened)
            throw std::runtime_error(opened.error().debug());
        store_ = opened->store;
        // As the program runs: the catalogue index read beside the store.
        store::start_catalog_index(store_);
        index_current();
        auto state = std::make_shared<core::ipc::AppState>();
        // As the program runs it: the list's summaries share the blocking pool.
        state->playlists = core::playlists::make_playlists_state(
            store_, &core::playlists::system_now_ms, &host_.runtime().blocking());
        host_.app().states().manage(state);
        playlists_ = state->playlists;
        core::ipc::register_playlist_commands(host_.router());
    }
    ~PlaylistLibrary() {
        store::close_store_pools(store_);
        std::filesystem::remove_all(folder_);
    }
    PlaylistLibrary(const PlaylistLibrary&) = delete;
    PlaylistLibrary& operator=(const PlaylistLibrary&) = delete;

    core::ipc::HeadlessHost& host() { return host_; }
    // The list's summaries side by side on the blocking pool (as the program runs), or one after
    // another.
    void side_by_side(bool shared) {
        playlists_->summaries = shared ? &host_.runtime().blocking() : nullptr;
    }
    const store::Store& store() const { return store_; }
    // Waits for the catalogue index to read what the benchmarks before wrote.
    void index_current() const {
        if (!store_.index->wait_until_current(std::chrono::minutes(3)))
            throw std::runtime_error("the catalogue index was not read");
    }
    std::int64_t first_manual() const { return first_manual_; }
    std::int64_t first_smart() const { return first_smart_; }

  private:
    void fill(store::sqlite::Connection& db, int manual, int smart, int folders) {
        const auto documents = zuno::testing::smart_preview_documents(db);
        run(db, "BEGIN");
        run(db, "DELETE FROM playlist_items; DELETE FROM playlists; DELETE FROM playlist_folders;");
        // A tenth of the folders at the top level, three tenths under them and the rest at
        // depth 3; every playlist stays at the top level.
        if (folders > 0) {
            const auto top = std::to_string(folders / 10);
            const auto second = std::to_string(folders * 4 / 10);
            run(db, "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < " +
                        std::to_string(folders) +
                        ") INSERT INTO playlist_folders (id, name, parent_id, position) "
                        "SELECT k, 'Folder ' || k, CASE WHEN k <= " +
                        top + " THEN NULL WHEN k <= " + second + " THEN 1 + k % " + top + " ELSE " +
                        top + " + 1 + k % (" + second + " - " + top + ") END, k FROM n");
        }
        run(db, "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < " +
                    std::to_string(manual) +
                    ") INSERT INTO playlists (id, name, kind, position, created_at, updated_at) "
                    "SELECT k, 'Manual ' || k, 'manual', k, 1, 1 FROM n");
        // Entry k goes to playlist 1 + k % manual, tracks walked with a stride so that a
        // playlist holds tracks from all over the library.
        run(db, "WITH RECURSIVE n(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM n WHERE k < " +
                    std::to_string(kEntries - 1) +
                    ") INSERT INTO playlist_items (playlist_id, track_id, position, added_at) "
                    "SELECT 1 + k % " +
                    std::to_string(manual) +
                    ", 1 + (k * 7919) % (SELECT MAX(id) FROM tracks), k, 1 "
                    "FROM n");
        for (int i = 0; i < smart; ++i) {
            SmartRules rules = documents[static_cast<std::size_t>(i) % documents.size()];
            rules.sort.by = static_cast<SortBy>(i % 9);
            const auto texts = store::serialize_stored_rules(rules);
            if (!texts)
                throw std::runtime_error("rules");
            const auto id = manual + 1 + i;
            auto inserted = db.run(
                "INSERT INTO playlists (id, name, kind, rules_json, sort_json, position, "
                "created_at, updated_at) VALUES (?1, ?2, 'smart', ?3, ?4, ?1, 1, 1)",
                std::int64_t{id}, "Smart " + std::to_string(i), texts->rules_json,
                texts->sort_json);
            zuno::testing::check(inserted, "smart playlist");
        }
        run(db, "COMMIT");
        run(db, "ANALYZE");
        first_manual_ = 1;
        first_smart_ = manual + 1;
    }

    std::filesystem::path folder_;
    store::Store store_;
    core::ipc::HeadlessHost host_;
    std::shared_ptr<core::playlists::PlaylistsState> playlists_;
    std::int64_t first_manual_ = 0;
    std::int64_t first_smart_ = 0;
};

PlaylistLibrary& sidebar() {
    static PlaylistLibrary lib("sidebar", 200, 10);
    return lib;
}

PlaylistLibrary& at_limit() {
    static PlaylistLibrary lib("limit", 950, 50, 200);
    return lib;
}

using Percentiles = zuno::bench::LoadPercentiles;

// One command, timed call by call; an error answer ends the benchmark.
void time_command(benchmark::State& state, PlaylistLibrary& lib, const std::string& command,
                  const std::function<json()>& args) {
    Percentiles p;
    for (auto _ : state) {
        const json arguments = args();
        p.time([&] {
            // The limit's list can take long on a busy machine: the host waits for it.
            auto outcome = lib.host().invoke(command, arguments, {}, std::chrono::minutes(5));
            if (!outcome.resolved())
                state.SkipWithError(outcome.answered ? outcome.json.c_str() : "no answer");
            benchmark::DoNotOptimize(outcome.json.size());
        });
    }
    p.report(state);
}

// Range 0: 1 for the summaries side by side (as the program runs), 0 for one after another.
void BM_playlist_list_200_manual_10_smart(benchmark::State& state) {
    auto& lib = sidebar();
    lib.index_current();
    lib.side_by_side(state.range(0) == 1);
    time_command(state, lib, "playlist_list", [] { return json::object(); });
    lib.side_by_side(true);
}
BENCHMARK(BM_playlist_list_200_manual_10_smart)
    ->ArgName("side_by_side")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

void BM_playlist_list_1000_with_50_smart(benchmark::State& state) {
    auto& lib = at_limit();
    lib.index_current();
    lib.side_by_side(state.range(0) == 1);
    time_command(state, lib, "playlist_list", [] { return json::object(); });
    lib.side_by_side(true);
}
BENCHMARK(BM_playlist_list_1000_with_50_smart)
    ->ArgName("side_by_side")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// Where the list's time goes: its rows with their item counts, the totals of its live smart
// playlists read together, and every summary one after another.
void BM_list_pieces_200_manual_10_smart(benchmark::State& state) {
    auto& lib = sidebar();
    const store::SmartClock clock = &core::playlists::system_now_ms;
    auto rows = store::list_playlist_rows(lib.store());
    if (!rows) {
        state.SkipWithError(rows.error().debug().c_str());
        return;
    }
    Percentiles p;
    for (auto _ : state) {
        p.time([&] {
            switch (state.range(0)) {
                case 0:
                    benchmark::DoNotOptimize(store::list_playlist_rows(lib.store()));
                    break;
                case 1:
                    benchmark::DoNotOptimize(
                        store::live_totals_read_together(lib.store(), *rows, clock));
                    break;
                default: {
                    const auto known = store::live_totals_read_together(lib.store(), *rows, clock);
                    for (const auto& row : *rows) {
                        std::optional<store::SmartTotals> totals;
                        if (known && known->contains(row.id))
                            totals = known->at(row.id);
                        benchmark::DoNotOptimize(
                            store::playlist_summary(lib.store(), row, clock, totals));
                    }
                }
            }
        });
    }
    p.report(state);
}
BENCHMARK(BM_list_pieces_200_manual_10_smart)
    ->ArgName("rows_totals_summaries")
    ->DenseRange(0, 2, 1)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

void BM_playlist_get_manual(benchmark::State& state) {
    auto& lib = sidebar();
    const auto id = lib.first_manual();
    time_command(state, lib, "playlist_get", [id] { return json{{"id", id}}; });
}
BENCHMARK(BM_playlist_get_manual)->Iterations(50)->Unit(benchmark::kMillisecond);

// Range 0: which live playlist (each has its own document and sort).
void BM_playlist_get_live_smart(benchmark::State& state) {
    auto& lib = sidebar();
    lib.index_current();
    const auto id = lib.first_smart() + state.range(0);
    time_command(state, lib, "playlist_get", [id] { return json{{"id", id}}; });
}
BENCHMARK(BM_playlist_get_live_smart)
    ->DenseRange(0, 9, 1)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

void BM_playlist_create_10000_tracks(benchmark::State& state) {
    auto& lib = sidebar();
    std::vector<std::int64_t> ids;
    for (std::int64_t i = 0; i < 10'000; ++i)
        ids.push_back(1 + (i * 31) % 100'000);
    int made = 0;
    time_command(state, lib, "playlist_create", [&] {
        return json{{"name", "Bench " + std::to_string(++made)}, {"trackIds", ids}};
    });
}
BENCHMARK(BM_playlist_create_10000_tracks)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_playlist_folder_list_200_folders(benchmark::State& state) {
    auto& lib = at_limit();
    time_command(state, lib, "playlist_folder_list", [] { return json::object(); });
}
BENCHMARK(BM_playlist_folder_list_200_folders)->Iterations(200)->Unit(benchmark::kMillisecond);

// One playlist moved back and forth between the two ends of the 1,000 at the top level: every
// move renumbers the whole container.
void BM_playlist_move_among_1000(benchmark::State& state) {
    auto& lib = at_limit();
    const auto id = lib.first_manual() + 500;
    int turn = 0;
    time_command(state, lib, "playlist_move", [&] {
        return json{{"id", id}, {"index", (turn++ % 2 == 0) ? 999 : 0}};
    });
}
BENCHMARK(BM_playlist_move_among_1000)->Iterations(100)->Unit(benchmark::kMillisecond);

}  // namespace
