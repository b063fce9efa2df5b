// The smart playlist commands through the headless host, on a copy of the 100,000-track library:
// the rule editor's preview (limit 50) of the three-rule documents under every sort and of each
// preset; the creation of a snapshot of 10,000 and of every present track (about 100,000); the
// ten pages such a snapshot is collected in, one by one; and 50 snapshot playlists of 2,000
// matches each refreshed one after another, on the pinned clock and on a clock that moves on
// before each refresh. Each reports p50 and p95 in milliseconds with the one-minute load
// average. The store's catalogue index is read beside it, as the program runs, and current
// before each preview.
// Goals (reported, not gated): the preview p95 at most 50 ms under the indexed sorts and 100 ms
// under rating, play count and last played; a snapshot of 10,000 at most 150 ms and of 100,000
// at most 2 s; the 50 refreshes at most 1 s in all.
#include <benchmark/benchmark.h>

#include "library_copy.hpp"
#include "percentiles.hpp"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "lib/sqlite/connection.hpp"
#include "zuno/core/commands/playlists/smart_playlist_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/playlists/playlists_state.hpp"
#include "zuno/core/playlists/smart_presets.hpp"
#include "zuno/domain/wire/io.hpp"
#include "zuno/store/smart_playlists.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/smart_preview_documents.hpp"

namespace {

namespace core = zuno::core;
namespace store = zuno::store;
namespace domain = zuno::domain;
using nlohmann::json;

// The library's newest additions are from December 2025.
constexpr std::int64_t kNow = 1'766'000'000'000;
constexpr int kRefreshed = 50;

void run(store::sqlite::Connection& db, const std::string& sql) {
    zuno::testing::check(db.exec(sql), sql.substr(0, 60).c_str());
}

json wire(const domain::SmartRules& rules) {
    return json::parse(domain::wire::write_json(rules));
}

// A copy of the library with the smart commands over it, on a clock pinned to the library's
// present, and a connection beside the store to drop what a benchmark made.
class SmartLibrary {
  public:
    SmartLibrary() : folder_(std::filesystem::temp_directory_path() / "zuno-bench-smart-commands") {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        const auto path = folder_ / "library.db";
        db_.emplace(zuno::bench::copy_track_library(path));
        run(*db_, "DELETE FROM playlist_items; DELETE FROM playlists;");
        documents_ = zuno::testing::smart_preview_documents(*db_);
        // As the program runs: the catalogue index read beside the store.
        store_ = zuno::bench::open_indexed_bench_store(path);
        auto state = std::make_shared<core::ipc::AppState>();
        state->playlists =
            core::playlists::make_playlists_state(store_, [this] { return now_.load(); });
        host_.app().states().manage(state);
        core::ipc::register_smart_playlist_commands(host_.router());
    }
    ~SmartLibrary() {
        db_.reset();
        store::close_store_pools(store_);
        std::filesystem::remove_all(folder_);
    }
    SmartLibrary(const SmartLibrary&) = delete;
    SmartLibrary& operator=(const SmartLibrary&) = delete;

    // The answer of a command; an error answer is thrown.
    json call(const std::string& command, const json& args) {
        auto outcome = host_.invoke(command, args, {}, std::chrono::minutes(5));
        if (!outcome.resolved())
            throw std::runtime_error(command + ": " + outcome.json);
        return outcome.value();
    }
    // Moves the commands' clock on by `ms`.
    void advance_clock(std::int64_t ms) { now_ += ms; }
    void drop_playlists() { run(*db_, "DELETE FROM playlist_items; DELETE FROM playlists"); }
    const std::vector<domain::SmartRules>& documents() const { return documents_; }
    store::Store& store() { return store_; }
    // Waits for the catalogue index to read what the benchmarks before wrote.
    void index_current() {
        if (!store_.index->wait_until_current(std::chrono::minutes(3)))
            throw std::runtime_error("the catalogue index was not read");
    }

  private:
    std::filesystem::path folder_;
    std::atomic<std::int64_t> now_{kNow};
    std::optional<store::sqlite::Connection> db_;
    std::vector<domain::SmartRules> documents_;
    store::Store store_;
    core::ipc::HeadlessHost host_;
};

SmartLibrary& library() {
    static SmartLibrary lib;
    return lib;
}

using Percentiles = zuno::bench::LoadPercentiles;

// Times one command per iteration; an error answer ends the benchmark.
template <class Args, class After>
void time_calls(benchmark::State& state, const std::string& command, Args args, After after) {
    Percentiles p;
    for (auto _ : state) {
        const json arguments = args();
        try {
            p.time([&] { benchmark::DoNotOptimize(library().call(command, arguments).size()); });
        } catch (const std::exception& failed) {
            state.SkipWithError(failed.what());
            return;
        }
        after();
    }
    p.report(state);
}

// Range 0: the three-rule document (0 to 2); range 1: the sort.
void BM_preview_three_rules(benchmark::State& state) {
    auto rules = library().documents().at(static_cast<std::size_t>(state.range(0)));
    rules.sort.by = static_cast<domain::SortBy>(state.range(1));
    const json args = {{"rules", wire(rules)}, {"limit", 50}};
    library().index_current();
    time_calls(
        state, "playlist_smart_preview", [&] { return args; }, [] {});
}
BENCHMARK(BM_preview_three_rules)
    ->ArgNames({"doc", "sort"})
    ->ArgsProduct({{0, 1, 2}, benchmark::CreateDenseRange(0, 8, 1)})
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

// Range 0: the preset, in the order of the list.
void BM_preview_preset(benchmark::State& state) {
    const auto presets = core::playlists::smart_playlist_presets();
    const auto& preset = presets.at(static_cast<std::size_t>(state.range(0)));
    state.SetLabel(preset.key);
    const json args = {{"rules", wire(preset.rules)}, {"limit", 50}};
    library().index_current();
    time_calls(
        state, "playlist_smart_preview", [&] { return args; }, [] {});
}
BENCHMARK(BM_preview_preset)->DenseRange(0, 5, 1)->Iterations(20)->Unit(benchmark::kMillisecond);

// Range 0: the rules' limit, 0 for none (every present track).
void BM_create_snapshot(benchmark::State& state) {
    domain::SmartRules rules;
    rules.sort = {domain::SortBy::Artist, domain::SortDirection::Asc, std::nullopt, false};
    if (state.range(0) > 0)
        rules.sort.limit = static_cast<std::uint32_t>(state.range(0));
    const json args = {{"name", "Snapshot"}, {"rules", wire(rules)}};
    // As for the previews: matched from the index, not from the statements that answer while
    // its first read after the start is still running (about 2 s a creation here).
    library().index_current();
    std::int64_t stored = 0;
    time_calls(
        state, "playlist_smart_create", [&] { return args; },
        [&] {
            library().drop_playlists();
            ++stored;
        });
    state.counters["created"] = static_cast<double>(stored);
}
BENCHMARK(BM_create_snapshot)
    ->ArgName("limit")
    ->Arg(10'000)
    ->Arg(0)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// One page of 10,000 ids of the whole-library snapshot, at each offset it is asked for.
void BM_snapshot_page(benchmark::State& state) {
    domain::SmartRules rules;
    rules.sort = {domain::SortBy::Artist, domain::SortDirection::Asc, std::nullopt, false};
    Percentiles p;
    for (auto _ : state) {
        p.time([&] {
            auto ids = store::smart_playlist_track_ids(*library().store().reader, rules,
                                                       state.range(0), 10'000, [] { return kNow; });
            if (!ids) {
                state.SkipWithError(ids.error().debug().c_str());
                return;
            }
            benchmark::DoNotOptimize(ids->size());
        });
    }
    p.report(state);
}
BENCHMARK(BM_snapshot_page)
    ->ArgName("offset")
    ->DenseRange(0, 90'000, 10'000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// 50 snapshot playlists of 2,000 matches, each under one of the sorts and directions in turn,
// refreshed one after another; an iteration is the 50 refreshes. Range 0: 1 when the clock moves
// on a second before each refresh, so that every entry gets a new `added_at`. The counter
// `index_reads` is the catalogue index's reads during the iterations (0: every refresh matched
// from the index as it was).
void BM_refresh_fifty_snapshots(benchmark::State& state) {
    const bool clock_moves = state.range(0) != 0;
    library().drop_playlists();
    std::vector<std::int64_t> ids;
    for (int i = 0; i < kRefreshed; ++i) {
        domain::SmartRules rules;
        rules.sort = {static_cast<domain::SortBy>(i % 9),
                      i % 2 == 0 ? domain::SortDirection::Asc : domain::SortDirection::Desc, 2'000,
                      false};
        ids.push_back(library().call(
            "playlist_smart_create",
            {{"name", "Snapshot " + std::to_string(i)}, {"rules", wire(rules)}})["id"]);
    }
    library().index_current();
    const auto reads_before = library().store().index->figures().builds;
    Percentiles p;
    for (auto _ : state) {
        try {
            p.time([&] {
                for (const auto id : ids) {
                    if (clock_moves)
                        library().advance_clock(1'000);
                    library().call("playlist_smart_refresh", {{"id", id}});
                }
            });
        } catch (const std::exception& failed) {
            state.SkipWithError(failed.what());
            break;
        }
    }
    p.report(state);
    state.counters["index_reads"] =
        static_cast<double>(library().store().index->figures().builds - reads_before);
    library().drop_playlists();
}
BENCHMARK(BM_refresh_fifty_snapshots)
    ->ArgName("clock_moves")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
