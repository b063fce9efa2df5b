// The engine report handler's cost per report on the engine thread: a StateChanged while playing
// (goal p99 <= 1 ms), and a TrackStarted after an Advanced end, with the queue's catch-up, its
// snapshot and `queue:changed`, on a 10,000-entry queue (goal p99 <= 15 ms) and on 250,000
// entries (reported). Reports p50, p95 and p99 in milliseconds; the load average is in the
// header Google Benchmark prints.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <numeric>

#include "percentiles.hpp"
#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/playback/engine_reports/engine_report_handler.hpp"
#include "zuno/core/playback/playback_context.hpp"
#include "zuno/core/queue/queue_model.hpp"
#include "zuno/store/store.hpp"

namespace {

namespace playback = zuno::core::playback;
namespace events = zuno::audio::engine_events;
namespace stdfs = std::filesystem;

// A handler over an empty library.db, a queue of `entries` tracks and the engine link set.
struct ReportRig {
    // Builds everything the handler is linked to, without an audio engine: a store, a queue, a
    // context and a bare EngineHandle. The folder name is fixed, so whatever an earlier rig left
    // there is deleted first and the database starts empty. Throws when the database does not
    // open.
    explicit ReportRig(std::size_t entries) {
        folder = stdfs::temp_directory_path() / "zuno-bench-engine-reports";
        stdfs::remove_all(folder);
        stdfs::create_directories(folder);
        auto opened = zuno::store::open_store(folder / "library.db");
        if (!opened)
            throw std::runtime_error(opened.error().debug());
        store = std::make_shared<const zuno::store::Store>(opened->store);
        queue = std::make_shared<zuno::core::queue::PlayQueue>();
        // Track ids run from 1 to `entries`, and the current index 0 set below is therefore track
        // 1, the track the benchmarks report first.
        std::vector<std::int64_t> ids(entries);
        std::iota(ids.begin(), ids.end(), 1);
        queue->model.entries = zuno::core::queue::make_queue_entries(
            ids, std::make_shared<const zuno::domain::PlaySource>(), false);
        queue->model.current = 0;
        context = std::make_shared<zuno::core::playback::PlaybackContext>(
            zuno::core::catalog::make_catalog_store(*store), &host.runtime());
        context->queue.fill(queue);
        // No engine thread exists here. The handle gets the sending end and the rig keeps the
        // receiving end, so commands stay in the channel until drain() takes them out.
        auto [tx, rx] = zuno::audio::make_channel<zuno::audio::EngineCommand>();
        engine = std::make_shared<zuno::audio::EngineHandle>();
        engine->commands = std::move(tx);
        engine->shared = std::make_shared<zuno::audio::EngineShared>();
        engine->shared->position_held.store(true);
        commands = std::move(rx);
        handler = std::make_shared<playback::EngineReportHandler>(
            host.app(), playback::EngineReportHandler::Links{
                            store, queue, context, nullptr,
                            std::make_shared<zuno::core::runtime::SteadyClock>()});
        handler->set_engine_link(engine);
    }
    // The runtime stops first, with up to 5 s for its work, so that its tasks do not meet closed
    // pools.
    ~ReportRig() {
        host.runtime().shutdown(std::chrono::seconds(5));
        zuno::store::close_store_pools(*store);
    }
    // Throws away the waiting commands and the host's recorded events. Without it both could pile
    // up over the run and weigh on later samples.
    void drain() {
        while (commands.try_recv()) {
        }
        host.clear_events();
    }

    stdfs::path folder;
    zuno::core::ipc::HeadlessHost host;
    std::shared_ptr<const zuno::store::Store> store;
    std::shared_ptr<zuno::core::queue::PlayQueue> queue;
    std::shared_ptr<zuno::core::playback::PlaybackContext> context;
    std::shared_ptr<zuno::audio::EngineHandle> engine;
    zuno::audio::Receiver<zuno::audio::EngineCommand> commands;
    std::shared_ptr<playback::EngineReportHandler> handler;
};

void BM_StateChangedWhilePlaying(benchmark::State& state) {
    ReportRig rig(100);
    zuno::audio::EngineState playing;
    playing.status = zuno::domain::PlaybackStatus::Playing;
    playing.track_id = 1;
    playing.duration_ms = 200'000;
    zuno::bench::Percentiles tail;
    std::uint64_t position = 0;
    for (auto _ : state) {
        playing.position_ms = position += 100;
        const zuno::audio::EngineEvent report = events::StateChanged{playing};
        tail.time([&] { rig.handler->handle_engine_event(report); });
        // Positions grow by 100 ms a report, so this drains after every 100 reports, outside the
        // timed call.
        if (position % 10'000 == 0)
            rig.drain();
    }
    tail.report(state);
}
BENCHMARK(BM_StateChangedWhilePlaying)->Iterations(5'000)->Unit(benchmark::kMicrosecond);

void BM_TrackStartedAfterAdvanced(benchmark::State& state) {
    const auto entries = static_cast<std::size_t>(state.range(0));
    ReportRig rig(entries);
    zuno::bench::Percentiles tail;
    std::int64_t track = 1;
    for (auto _ : state) {
        zuno::audio::TrackSpec ended;
        ended.track_id = track;
        // The Advanced end is sent untimed: it only puts the handler in the state from which the
        // next TrackStarted is measured.
        rig.handler->handle_engine_event(
            events::TrackEnded{ended, 200'000, 200'000, zuno::audio::EndReason::Advanced});
        // Moves to the next id and wraps at the end: with 10,000 entries, track 1 gives 2 and
        // track 10,000 gives 1, so the id is always one in the queue.
        track = track % static_cast<std::int64_t>(entries) + 1;
        zuno::audio::TrackSpec started;
        started.track_id = track;
        const zuno::audio::EngineEvent report = events::TrackStarted{started};
        tail.time([&] { rig.handler->handle_engine_event(report); });
        rig.drain();
    }
    // These percentiles cover the timed TrackStarted alone, while Google Benchmark's own time per
    // iteration also contains the untimed end and the drain.
    tail.report(state);
}
BENCHMARK(BM_TrackStartedAfterAdvanced)
    ->Arg(10'000)
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);
// Fewer iterations for the large queue: with 30 samples the p99 rests on about the slowest one.
BENCHMARK(BM_TrackStartedAfterAdvanced)
    ->Arg(250'000)
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);

}  // namespace
