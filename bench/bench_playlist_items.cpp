// The entry commands of a playlist through the headless host, on a copy of the 100,000-track
// library with a playlist of 10,000 entries and one of 100,000 made here, and a live smart
// playlist of three rules under an indexed sort (title): moves of 1 and of 500 scattered entries
// to a random index, with and without a renumbering forced by a gap made too small first;
// windows of 100 entries at the start and near the end; the live window with its count; an add
// of 10,000 tracks under `skip` (half of them held); a removal of 5,000; the membership of
// 50,000 ids; and the copy of the 100,000-entry playlist. Each reports p50 and p95 in
// milliseconds with the one-minute load average; the set-up of each call is not timed.
// Goals (reported, not gated): in the 10,000-entry playlist a 1-entry move p95 at most 10 ms, a
// 500-entry move 30 ms, a renumbering move 50 ms; in the 100,000-entry one a 1-entry move 30 ms
// and a renumbering move 500 ms; a window p95 at most 15 ms (10,000), 50 ms near the end of the
// 100,000-entry playlist and 50 ms for the live smart playlist; the add p95 at most 200 ms and
// the copy 1 s.
#include <benchmark/benchmark.h>

#include "library_copy.hpp"
#include "percentiles.hpp"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include "lib/sqlite/connection.hpp"
#include "lib/sqlite/rows.hpp"
#include "zuno/core/commands/playlists/playlist_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/playlists/playlists_state.hpp"
#include "zuno/store/store.hpp"
#include "zuno/store/stored_rules.hpp"
#include "zuno/testing/smart_preview_documents.hpp"

namespace {

namespace core = zuno::core;
namespace store = zuno::store;
using nlohmann::json;

constexpr std::int64_t kSmall = 1;       // 10,000 entries
constexpr std::int64_t kLarge = 2;       // 100,000 entries
constexpr std::int64_t kLive = 3;        // live smart, three rules, sorted by title
constexpr std::int64_t kAddTarget = 4;   // 10,000 entries, refilled before each add
constexpr std::int64_t kRemoveFrom = 5;  // 10,000 entries, refilled before each removal
constexpr std::int64_t kSmallEntries = 10'000;
constexpr std::int64_t kLargeEntries = 100'000;

// Entries 1 … count of the playlist at positions 1, 2, …, tracks walked with a stride so that a
// playlist holds tracks from all over the library.
std::string fill_sql(std::int64_t playlist, std::int64_t count, std::int64_t stride) {
    return "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < " +
           std::to_string(count) +
           ") INSERT INTO playlist_items (playlist_id, track_id, position, added_at) SELECT " +
           std::to_string(playlist) + ", 1 + (k * " + std::to_string(stride) +
           ") % (SELECT MAX(id) FROM tracks), k, 1 FROM n";
}

class ItemsLibrary {
  public:
    ItemsLibrary() : folder_(std::filesystem::temp_directory_path() / "zuno-bench-playlist-items") {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        const auto path = folder_ / "library.db";
        direct_.emplace(zuno::bench::copy_track_library(path));
        fill();
        store_ = zuno::bench::open_bench_store(path);
        auto state = std::make_shared<core::ipc::AppState>();
        state->playlists = core::playlists::make_playlists_state(
            store_, &core::playlists::system_now_ms, &host_.runtime().blocking());
        host_.app().states().manage(state);
        core::ipc::register_playlist_commands(host_.router());
    }
    ~ItemsLibrary() {
        store::close_store_pools(store_);
        direct_.reset();
        std::filesystem::remove_all(folder_);
    }
    ItemsLibrary(const ItemsLibrary&) = delete;
    ItemsLibrary& operator=(const ItemsLibrary&) = delete;

    core::ipc::HeadlessHost& host() { return host_; }

    // Plain SQL on a connection of its own, outside any timed call.
    void run(const std::string& sql) { zuno::testing::check(direct_->exec(sql), sql.c_str()); }
    std::vector<std::int64_t> ids(const std::string& sql) {
        auto read =
            store::sqlite::collect_rows(*direct_, sql, store::sqlite::column<std::int64_t>(0));
        if (!read)
            throw std::runtime_error(read.error().text());
        return std::move(*read);
    }

  private:
    void fill() {
        const auto documents = zuno::testing::smart_preview_documents(*direct_);
        run("BEGIN");
        run("DELETE FROM playlist_items; DELETE FROM playlists;");
        run("INSERT INTO playlists (id, name, kind, position, created_at, updated_at) VALUES "
            "(1, 'Ten thousand', 'manual', 1, 1, 1), (2, 'Hundred thousand', 'manual', 2, 1, 1), "
            "(4, 'Add target', 'manual', 4, 1, 1), (5, 'Remove from', 'manual', 5, 1, 1)");
        run(fill_sql(kSmall, kSmallEntries, 7919));
        run(fill_sql(kLarge, kLargeEntries, 7919));
        run(fill_sql(kAddTarget, kSmallEntries, 31));
        run(fill_sql(kRemoveFrom, kSmallEntries, 13));
        auto rules = documents[0];
        rules.sort.by = zuno::domain::SortBy::Title;
        const auto texts = store::serialize_stored_rules(rules);
        if (!texts)
            throw std::runtime_error("rules");
        zuno::testing::check(
            direct_->run("INSERT INTO playlists (id, name, kind, rules_json, sort_json, position, "
                         "created_at, updated_at) VALUES (?1, 'Live', 'smart', ?2, ?3, 3, 1, 1)",
                         kLive, texts->rules_json, texts->sort_json),
            "the live playlist");
        run("COMMIT");
        run("ANALYZE");
    }

    std::filesystem::path folder_;
    std::optional<store::sqlite::Connection> direct_;
    store::Store store_;
    core::ipc::HeadlessHost host_;
};

ItemsLibrary& library() {
    static ItemsLibrary lib;
    return lib;
}

using Percentiles = zuno::bench::LoadPercentiles;

// One command, timed call by call after its untimed set-up; an error answer ends the benchmark.
void time_command(benchmark::State& state, const std::string& command,
                  const std::function<json()>& prepare, const std::function<void()>& after = {}) {
    auto& lib = library();
    Percentiles p;
    for (auto _ : state) {
        const json arguments = prepare();
        p.time([&] {
            auto outcome = lib.host().invoke(command, arguments, {}, std::chrono::minutes(5));
            if (!outcome.resolved())
                state.SkipWithError(outcome.answered ? outcome.json.c_str() : "no answer");
            benchmark::DoNotOptimize(outcome.json.size());
        });
        if (after)
            after();
    }
    p.report(state);
}

std::mt19937_64& random_source() {
    static std::mt19937_64 random(91);
    return random;
}

std::int64_t draw(std::int64_t below) {
    return std::uniform_int_distribution<std::int64_t>(0, below - 1)(random_source());
}

// The item ids of a playlist in order, read outside the timing.
std::vector<std::int64_t> item_ids(std::int64_t playlist) {
    return library().ids("SELECT id FROM playlist_items WHERE playlist_id = " +
                         std::to_string(playlist) + " ORDER BY position, id");
}

// Range 0: the playlist; range 1: the entries moved; range 2: 1 to force a renumbering (the
// entries at the target and before it are pushed together first).
void BM_playlist_move_items(benchmark::State& state) {
    const auto playlist = state.range(0);
    const auto moved = state.range(1);
    const bool renumber = state.range(2) == 1;
    auto& lib = library();
    time_command(state, "playlist_move_items", [&] {
        const auto order = item_ids(playlist);
        const auto size = static_cast<std::int64_t>(order.size());
        std::vector<std::int64_t> chosen;
        for (std::int64_t i = 0; i < moved; ++i)
            chosen.push_back(order[static_cast<std::size_t>(draw(size))]);
        const auto target = 1 + draw(size - moved - 1);
        if (renumber) {
            // The entry before the target (among the others) moves to just after its own
            // neighbour: the gap at the target is then below the smallest step.
            std::vector<std::int64_t> rest;
            const std::unordered_set<std::int64_t> out(chosen.begin(), chosen.end());
            for (const auto id : order)
                if (!out.contains(id))
                    rest.push_back(id);
            const auto before = rest[static_cast<std::size_t>(target - 1)];
            const auto at = rest[static_cast<std::size_t>(target)];
            lib.run(
                "UPDATE playlist_items SET position = (SELECT position FROM playlist_items "
                "WHERE id = " +
                std::to_string(before) + ") + 0.0000001 WHERE id = " + std::to_string(at));
        }
        return json{{"id", playlist}, {"itemIds", chosen}, {"toIndex", target}};
    });
}
BENCHMARK(BM_playlist_move_items)
    ->ArgNames({"playlist", "moved", "renumber"})
    ->Args({kSmall, 1, 0})
    ->Args({kSmall, 500, 0})
    ->Args({kSmall, 1, 1})
    ->Args({kSmall, 500, 1})
    ->Args({kLarge, 1, 0})
    ->Args({kLarge, 1, 1})
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);

// Range 0: the playlist; range 1: the offset of the window of 100.
void BM_playlist_items_window(benchmark::State& state) {
    const auto playlist = state.range(0);
    const auto offset = state.range(1);
    time_command(state, "playlist_items", [&] {
        return json{{"id", playlist}, {"offset", offset}, {"limit", 100}};
    });
}
BENCHMARK(BM_playlist_items_window)
    ->ArgNames({"playlist", "offset"})
    ->Args({kSmall, 0})
    ->Args({kSmall, kSmallEntries - 100})
    ->Args({kLarge, 0})
    ->Args({kLarge, kLargeEntries - 100})
    ->Args({kLive, 0})
    ->Iterations(50)
    ->Unit(benchmark::kMillisecond);

void BM_playlist_add_tracks_10000_skip(benchmark::State& state) {
    auto& lib = library();
    // Half the ids are held already (every other entry of the target's own tracks).
    const auto held = lib.ids("SELECT track_id FROM playlist_items WHERE playlist_id = " +
                              std::to_string(kAddTarget) + " ORDER BY position LIMIT 5000");
    std::vector<std::int64_t> asked;
    for (std::int64_t i = 0; i < 10'000; ++i)
        asked.push_back(i % 2 == 0 ? held[static_cast<std::size_t>(i / 2)] : 1 + (i * 37) % 99'000);
    time_command(
        state, "playlist_add_tracks",
        [&] {
            return json{{"id", kAddTarget},
                        {"trackIds", asked},
                        {"at", draw(kSmallEntries)},
                        {"onDuplicate", "skip"}};
        },
        [&] {
            lib.run("DELETE FROM playlist_items WHERE playlist_id = " + std::to_string(kAddTarget) +
                    " AND added_at > 1");
        });
}
BENCHMARK(BM_playlist_add_tracks_10000_skip)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_playlist_remove_items_5000(benchmark::State& state) {
    auto& lib = library();
    time_command(
        state, "playlist_remove_items",
        [&] {
            auto order = item_ids(kRemoveFrom);
            std::shuffle(order.begin(), order.end(), random_source());
            order.resize(5'000);
            return json{{"id", kRemoveFrom}, {"itemIds", order}};
        },
        [&] {
            lib.run("DELETE FROM playlist_items WHERE playlist_id = " +
                    std::to_string(kRemoveFrom));
            lib.run(fill_sql(kRemoveFrom, kSmallEntries, 13));
        });
}
BENCHMARK(BM_playlist_remove_items_5000)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_playlist_existing_50000(benchmark::State& state) {
    std::vector<std::int64_t> asked;
    for (std::int64_t i = 0; i < 50'000; ++i)
        asked.push_back(1 + (i * 3) % 100'000);
    time_command(state, "playlist_existing", [&] {
        return json{{"id", kLarge}, {"trackIds", asked}};
    });
}
BENCHMARK(BM_playlist_existing_50000)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_playlist_duplicate_100000(benchmark::State& state) {
    auto& lib = library();
    time_command(
        state, "playlist_duplicate",
        [] {
            return json{{"id", kLarge}, {"name", "Copy"}};
        },
        [&] { lib.run("DELETE FROM playlists WHERE id > 5"); });
}
BENCHMARK(BM_playlist_duplicate_100000)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
