// Shuffle and radio: restore_unshuffled_order on 10,000 entries (goal <= 5 ms) and on 250,000
// (<= 100 ms); toggle_shuffle "standard" on a 10,000-entry queue through the headless router,
// with its snapshot and event (p95 <= 16 ms); toggle_shuffle in each other mode on the
// 100,000-track library with a current entry, reported with the draws it took (the revision
// retry), and the store's draw alone, each from the statements and from the catalogue index;
// start_radio end to end through the router on that library, the store's choice alone,
// and the rest of the command from the choice's answer to the reply (goal <= 20 ms). The
// store's choice is timed from the statements and from the index. The
// library's files do not exist, so the start ends at the file check (TRACK_NOT_FOUND) after the
// queue is replaced and published. Figures are p50 and p95 in milliseconds; the load average is
// in the header Google Benchmark prints.
#include <benchmark/benchmark.h>

#include "library_copy.hpp"
#include "percentiles.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <numeric>

#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/core/commands/queue/radio_commands.hpp"
#include "zuno/core/commands/queue/shuffle_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/declarations/playback_queue.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/playback/playback_links.hpp"
#include "zuno/core/playback/steps/library_radio_extend.hpp"
#include "zuno/core/playback/steps/queue_steps.hpp"
#include "zuno/core/queue/radio.hpp"
#include "zuno/core/queue/shuffle_order.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/track_library_builder.hpp"

namespace {

namespace core = zuno::core;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

// The ids run from 1 to `count` without gaps, so a 10,000-entry queue names tracks 1 to 10,000 of
// the library.
std::vector<std::int64_t> shuffle_bench_ids(std::size_t count) {
    std::vector<std::int64_t> ids(count);
    std::iota(ids.begin(), ids.end(), 1);
    return ids;
}

void BM_RestoreUnshuffledOrder(benchmark::State& state) {
    const auto ids = shuffle_bench_ids(static_cast<std::size_t>(state.range(0)));
    core::queue::PlayQueue queue;
    (void)core::queue::replace_queue(queue, ids, ids.size() / 2, {});
    zuno::bench::Percentiles p;
    for (auto _ : state) {
        // Shuffling the queue again is the setup of each iteration. It is kept out of both
        // timings: the paused clock covers Google Benchmark's own, and p.time wraps the restore
        // alone.
        state.PauseTiming();
        auto& model = queue.model;
        // emplace() puts an empty list in place of one already there, so ids can't pile up over
        // the iterations. The list has to be filled before shuffle_queue_order(), while the
        // entries still stand in their plain order; filled afterwards it would record the shuffled
        // order, and the restore would have nothing to put back.
        model.original_order.emplace();
        for (const auto& entry : model.entries) {
            model.original_order->push_back(entry.entry_id);
        }
        model.shuffle_queue_order();
        model.is_shuffle = true;
        state.ResumeTiming();
        p.time([&] { core::queue::restore_unshuffled_order(model); });
    }
    p.report(state);
}
BENCHMARK(BM_RestoreUnshuffledOrder)
    ->Arg(10'000)
    ->Arg(250'000)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

// The 100,000-track library's store handles, opened once: without the catalogue index (every
// answer from the statements, the reference figures) and with it read.
std::shared_ptr<core::catalog::CatalogStore> library_catalog(bool indexed = true) {
    // Both stores are opened on the first call, whichever one is asked for, so that call also pays
    // for reading the index. The benchmarks make a call before their loops, which keeps this cost
    // out of the figures.
    static const auto plain = core::catalog::make_catalog_store(
        zuno::bench::open_bench_store(zuno::testing::track_library_path()));
    static const auto with_index = core::catalog::make_catalog_store(
        zuno::bench::open_indexed_bench_store(zuno::testing::track_library_path()));
    // The statics keep both stores open until the program ends; callers share them and must not
    // close them.
    return indexed ? with_index : plain;
}

// A headless host with the shuffle and radio commands over a queue of `entries`.
struct ShuffleBench {
    // Declared first and so destroyed last of the three members: the playback context made in the
    // constructor is given a pointer to this host's runtime.
    core::ipc::HeadlessHost host;
    std::shared_ptr<core::queue::PlayQueue> queue = std::make_shared<core::queue::PlayQueue>();
    std::shared_ptr<core::ipc::AppState> app_state = std::make_shared<core::ipc::AppState>();

    ShuffleBench(std::size_t entries, std::shared_ptr<core::catalog::CatalogStore> catalog) {
        core::ipc::register_shuffle_commands(host.router());
        core::radio::register_radio_commands(host.router());
        app_state->queue = queue;
        app_state->playback =
            std::make_shared<core::playback::PlaybackContext>(std::move(catalog), &host.runtime());
        // The application state and the playback context get the same queue object, so a command
        // that changes it through one is seen through the other. The bench keeps a third pointer
        // to look at the model directly.
        app_state->playback->queue.fill(queue);
        // The state is handed over before the first invoke, so the commands find it when they run.
        host.app().states().manage(app_state);
        // With 0 entries the queue stays empty, as the radio benchmark wants it, since its command
        // fills the queue. Otherwise the middle entry is the current one: index 5,000 of 10,000.
        if (entries > 0) {
            const auto ids = shuffle_bench_ids(entries);
            (void)core::queue::replace_queue(*queue, ids, entries / 2, {});
        }
    }
    core::playback::PlaybackLinks links() const {
        return core::playback::playback_links(*app_state);
    }
};

void BM_ToggleShuffleStandard(benchmark::State& state) {
    ShuffleBench bench(10'000, library_catalog());
    zuno::bench::Percentiles p;
    for (auto _ : state) {
        // Only switching on is timed. The second, untimed call switches shuffle off again, so
        // every timed call starts from an unshuffled queue; without it every other sample would
        // measure the way back.
        p.time([&] {
            auto outcome = bench.host.invoke("toggle_shuffle");
            if (!outcome.resolved()) {
                state.SkipWithError(outcome.json.c_str());
            }
        });
        state.PauseTiming();
        (void)bench.host.invoke("toggle_shuffle");  // off again
        // Drops the events of both calls, so they don't gather in the host over the run.
        bench.host.clear_events();
        state.ResumeTiming();
    }
    p.report(state);
}
BENCHMARK(BM_ToggleShuffleStandard)->Iterations(40)->Unit(benchmark::kMillisecond);

// Calls toggle_shuffle directly instead of through the router, because the draw count is in the
// function's result.
void BM_ToggleShuffleMode(benchmark::State& state, zuno::domain::ShuffleMode mode, bool indexed) {
    const auto catalog = library_catalog(indexed);
    ShuffleBench bench(10'000, catalog);
    {
        // The toggle below takes no mode argument, so the mode is set in the queue's model
        // beforehand. It is written under the queue's mutex, like the later read of the entries.
        const std::lock_guard lock(bench.queue->mutex);
        bench.queue->model.shuffle_mode = mode;
    }
    zuno::bench::Percentiles p;
    std::size_t draws = 0;
    std::size_t entries = 0;
    for (auto _ : state) {
        p.time([&] {
            auto run =
                core::ipc::toggle_shuffle(bench.host.app(), bench.links(), *catalog->smart_shuffle);
            if (!run.outcome) {
                state.SkipWithError(run.outcome.error().message().c_str());
            }
            // Summed over the timed calls only. Five calls without a retry give 5 / 5 = 1 draw per
            // call; a single retry among them gives 6 / 5 = 1.2.
            draws += run.draws;
        });
        state.PauseTiming();
        {
            const std::lock_guard lock(bench.queue->mutex);
            // Read between the two toggles, while shuffle is on, so the counter shows the size of
            // the shuffled queue and not of the 10,000 entries it started from. The last
            // iteration's value is the one reported.
            entries = bench.queue->model.entries.size();
        }
        (void)core::ipc::toggle_shuffle(bench.host.app(), bench.links(),
                                        *catalog->smart_shuffle);  // off again
        bench.host.clear_events();
        state.ResumeTiming();
    }
    state.counters["draws_per_call"] =
        static_cast<double>(draws) / static_cast<double>(state.iterations());
    state.counters["entries"] = static_cast<double>(entries);
    p.report(state);
}
// The flag picks the store: false answers from the statements, true from the index. Each mode is
// registered with both, so the two figures differ in the store alone.
BENCHMARK_CAPTURE(BM_ToggleShuffleMode, favorites_statements, zuno::domain::ShuffleMode::Favorites,
                  false)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ToggleShuffleMode, favorites_index, zuno::domain::ShuffleMode::Favorites, true)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ToggleShuffleMode, dust_off_statements, zuno::domain::ShuffleMode::DustOff,
                  false)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ToggleShuffleMode, dust_off_index, zuno::domain::ShuffleMode::DustOff, true)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ToggleShuffleMode, time_machine_statements,
                  zuno::domain::ShuffleMode::TimeMachine, false)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ToggleShuffleMode, time_machine_index, zuno::domain::ShuffleMode::TimeMachine,
                  true)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// The store's draw alone: the ids of a mode's tracks in their weighted order.
void BM_SmartShuffleIdsAlone(benchmark::State& state, zuno::domain::ShuffleMode mode,
                             bool indexed) {
    // Fetched before the loop, so opening the stores is not part of a sample.
    const auto catalog = library_catalog(indexed);
    zuno::bench::Percentiles p;
    for (auto _ : state) {
        p.time([&] {
            auto ids = catalog->smart_shuffle->smart_shuffle_ids(mode);
            if (!ids) {
                state.SkipWithError(ids.error().message().c_str());
            }
            // Marks the ids as used, so the compiler can't drop work whose result nobody reads.
            benchmark::DoNotOptimize(ids);
        });
    }
    p.report(state);
}
BENCHMARK_CAPTURE(BM_SmartShuffleIdsAlone, favorites_statements,
                  zuno::domain::ShuffleMode::Favorites, false)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SmartShuffleIdsAlone, favorites_index, zuno::domain::ShuffleMode::Favorites,
                  true)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SmartShuffleIdsAlone, dust_off_statements, zuno::domain::ShuffleMode::DustOff,
                  false)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SmartShuffleIdsAlone, dust_off_index, zuno::domain::ShuffleMode::DustOff, true)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SmartShuffleIdsAlone, time_machine_statements,
                  zuno::domain::ShuffleMode::TimeMachine, false)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SmartShuffleIdsAlone, time_machine_index,
                  zuno::domain::ShuffleMode::TimeMachine, true)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

void BM_StartRadioEndToEnd(benchmark::State& state) {
    // The library's ids are drawn from here by the command itself, so no entries are queued
    // beforehand.
    ShuffleBench bench(0, library_catalog());
    zuno::bench::Percentiles p;
    std::int64_t seed = 1;
    for (auto _ : state) {
        const json args{{"seedTrackIds", {seed}}, {"label", "Seed"}};
        // Each call gets another seed, so no call repeats the one before: the ten iterations use
        // 1, 998, 1,995 and so on up to 8,974, all within the library's 100,000 ids.
        seed = seed % 100'000 + 997;
        // The outcome is not tested with resolved(), unlike in the shuffle benchmarks: the file
        // check makes the command answer with an error on a good run too.
        p.time([&] { benchmark::DoNotOptimize(bench.host.invoke("start_radio", args)); });
        bench.host.clear_events();
    }
    p.report(state);
}
BENCHMARK(BM_StartRadioEndToEnd)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_RadioChoiceAlone(benchmark::State& state, bool indexed) {
    const auto catalog = library_catalog(indexed);
    zuno::bench::Percentiles p;
    std::int64_t seed = 1;
    for (auto _ : state) {
        // The request is built outside p.time, so the sample holds the store's work only. The seed
        // is also listed as excluded, which keeps it out of the tracks chosen for it.
        zuno::store::RadioRequest request;
        request.seed_ids = {seed};
        request.exclude_ids = {seed};
        seed = seed % 100'000 + 997;
        p.time([&] {
            benchmark::DoNotOptimize(zuno::store::choose_radio_tracks(catalog->store, request));
        });
    }
    p.report(state);
}
// The same seeds go to both stores, since each run starts again at 1.
BENCHMARK_CAPTURE(BM_RadioChoiceAlone, statements, false)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RadioChoiceAlone, index, true)->Iterations(10)->Unit(benchmark::kMillisecond);

// start_radio's body with the store's choice, timed from the choice's answer to the reply that
// reaches the main thread.
void BM_StartRadioAfterChoice(benchmark::State& state) {
    // Set up by hand instead of with ShuffleBench, whose constructor registers the radio commands:
    // here "start_radio" has to be the timed body below.
    core::ipc::HeadlessHost host;
    auto queue = std::make_shared<core::queue::PlayQueue>();
    auto app_state = std::make_shared<core::ipc::AppState>();
    app_state->queue = queue;
    app_state->playback =
        std::make_shared<core::playback::PlaybackContext>(library_catalog(), &host.runtime());
    app_state->playback->queue.fill(queue);
    host.app().states().manage(app_state);
    // Written by the command's body on the blocking pool and read by the benchmark's thread, hence
    // atomic.
    std::atomic<std::int64_t> answered_ns{0};
    host.router().register_command(
        "start_radio",
        [&](core::ipc::CommandCall& call) -> core::ipc::CommandResult {
            auto seeds = call.arg(zuno::core::ipc::cmd::start_radio::seed_track_ids);
            // Only looks up the store: the playback context's setup above has already opened it.
            const auto store_choice = core::radio::store_radio_chooser(*library_catalog());
            auto tracks = core::radio::choose_radio_queue(
                [&](const zuno::store::RadioRequest& request) {
                    auto chosen = store_choice(request);
                    // Taken right after the store's answer, inside the chooser, so what
                    // choose_radio_queue still does with the tracks counts as part of the rest. If
                    // the chooser is asked more than once, the last answer sets the start.
                    answered_ns = Clock::now().time_since_epoch().count();
                    return chosen;
                },
                *seeds, "Seed");
            // A failed choice goes back as the command's error, and the queue is left alone.
            if (!tracks) {
                return std::unexpected(tracks.error());
            }
            auto links = core::playback::playback_links(*app_state);
            (void)core::playback::queue_steps::play_queue_from(call.app(), links, *tracks, 0,
                                                               core::radio::radio_source("Seed"));
            // The result of play_queue_from is dropped, so the failed file check does not turn the
            // reply into an error.
            return core::ipc::json_null();
        },
        core::ipc::BodyPool::Blocking);
    std::vector<double> after_ms;
    std::int64_t seed = 1;
    for (auto _ : state) {
        const json args{{"seedTrackIds", {seed}}, {"label", "Seed"}};
        seed = seed % 100'000 + 997;
        (void)host.invoke("start_radio", args);
        // invoke returns once the reply is in, so this is the end of the span. Both ends come from
        // the same steady clock; its ticks are taken as nanoseconds, so 12,500,000 of them make
        // 12.5 ms.
        after_ms.push_back(
            static_cast<double>(Clock::now().time_since_epoch().count() - answered_ns.load()) /
            1e6);
        host.clear_events();
    }
    std::sort(after_ms.begin(), after_ms.end());
    // Needs at least one sample, which the fixed iteration count provides. With ten, p50 is index
    // 5, the sixth smallest, and p95 is index 10 * 95 / 100 = 9, the slowest call. The min() keeps
    // the index inside the list.
    state.counters["p50_ms"] = after_ms[after_ms.size() / 2];
    state.counters["p95_ms"] = after_ms[std::min(after_ms.size() - 1, after_ms.size() * 95 / 100)];
}
BENCHMARK(BM_StartRadioAfterChoice)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
