// update_settings of the layout group through the headless host, as a dragged sidebar sends
// them: 1,000 calls on a real library.db, each a new width, with a recording engine link behind
// the engine steps, a play queue and the library sync context. Reports p50 and p95 of the round
// trip (invoke to answer) and of the apply steps alone, in milliseconds (goal: round trip p95
// under 5 ms). The load average is in the header Google Benchmark prints.
#include <benchmark/benchmark.h>

#include "percentiles.hpp"

#include <chrono>
#include <memory>

#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/core/commands/settings/program_settings_appliers.hpp"
#include "zuno/core/commands/settings/settings_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/events/emitters.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/librarysync/library_syncer.hpp"
#include "zuno/core/playback/playback_context.hpp"
#include "zuno/core/queue/queue_model.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/temp_folder.hpp"
#include "zuno/testing/test_engine_link.hpp"

namespace {

namespace core = zuno::core;
using nlohmann::json;

void BM_UpdateSettingsLayout(benchmark::State& state) {
    zuno::testing::TempFolder folder;
    auto opened = zuno::store::open_store(folder.path() / "library.db");
    if (!opened) {
        state.SkipWithError("cannot open library.db");
        return;
    }
    auto store = opened->store;
    zuno::testing::TestEngineLink engine;
    zuno::bench::Percentiles round_trip;
    zuno::bench::Percentiles apply;
    {
        core::ipc::HeadlessHost host;
        auto app_state = std::make_shared<core::ipc::AppState>();
        app_state->store = std::make_shared<const zuno::store::Store>(store);
        app_state->settings = std::make_shared<core::SettingsService>(
            store, zuno::domain::Settings{}, core::ipc::events::make_app_event_sink(host.app()));
        app_state->engine = engine.handle;
        app_state->queue = std::make_shared<core::queue::PlayQueue>();
        app_state->playback = std::make_shared<core::playback::PlaybackContext>(
            core::catalog::make_catalog_store(store), &host.runtime());
        app_state->playback->queue.fill(app_state->queue);
        app_state->library_sync = std::make_shared<core::librarysync::LibrarySyncer>();
        // The program's steps, timed as one run from the first to the last.
        core::ipc::register_settings_commands(
            host.router(),
            core::ipc::SettingsCommandOptions{[&apply](const core::ipc::AppState& s) {
                auto steps = core::program_settings_appliers(s);
                auto started = std::make_shared<std::chrono::steady_clock::time_point>();
                steps.insert(steps.begin(), {"bench_start", [started](const auto&) {
                                                 *started = std::chrono::steady_clock::now();
                                             }});
                steps.push_back({"bench_end", [started, &apply](const auto&) {
                                     apply.add_ms(std::chrono::duration<double, std::milli>(
                                                      std::chrono::steady_clock::now() - *started)
                                                      .count());
                                 }});
                return steps;
            }});
        host.app().states().manage(app_state);

        auto layout = json::parse(core::serialize_settings(zuno::domain::Settings{}))["layout"];
        int width = 180;
        for (auto _ : state) {
            width = width >= 360 ? 180 : width + 1;
            layout["sidebarWidth"] = width;
            const json args{{"update", {{"group", "layout"}, {"value", layout}}}};
            core::ipc::InvokeOutcome outcome;
            round_trip.time([&] { outcome = host.invoke("update_settings", args); });
            if (!outcome.resolved()) {
                state.SkipWithError(outcome.json.c_str());
                break;
            }
            engine.take();
            host.clear_events();
        }
        host.runtime().shutdown(std::chrono::seconds(5));
    }
    zuno::store::close_store_pools(store);
    round_trip.report(state);
    apply.report(state, "apply_");
}

}  // namespace

BENCHMARK(BM_UpdateSettingsLayout)->Iterations(1000)->Unit(benchmark::kMillisecond);
