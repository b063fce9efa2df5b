// Cost of the IPC core through the headless host: routing and answering a no-op command
// (sync and async), and emitting one event with a 1 KiB payload up to its delivery on the
// main-thread loop.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "zuno/core/ipc/events/emit_event.hpp"
#include "zuno/core/ipc/events/payloads.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/domain/wire/wire.hpp"

namespace {

using zuno::core::ipc::CommandCall;
using zuno::core::ipc::CommandResult;
using zuno::core::ipc::HeadlessHost;

CommandResult no_op(CommandCall&) {
    return zuno::core::ipc::json_null();
}

void BM_RouteAndAnswerSyncNoOp(benchmark::State& state) {
    HeadlessHost host;
    host.router().register_command("toggle_play", no_op);
    auto args = nlohmann::json::object();
    for (auto _ : state) {
        auto outcome = host.invoke("toggle_play", args);
        benchmark::DoNotOptimize(outcome);
    }
}
BENCHMARK(BM_RouteAndAnswerSyncNoOp);

void BM_RouteAndAnswerAsyncNoOp(benchmark::State& state) {
    HeadlessHost host;
    host.router().register_command("play_next_track", no_op);
    auto args = nlohmann::json::object();
    for (auto _ : state) {
        auto outcome = host.invoke("play_next_track", args);
        benchmark::DoNotOptimize(outcome);
    }
}
BENCHMARK(BM_RouteAndAnswerAsyncNoOp);

void BM_EmitEvent1KiB(benchmark::State& state) {
    HeadlessHost host;
    zuno::core::ipc::events::AudioDevicesChanged payload;
    std::string written;
    while (written.size() < 1024) {
        payload.devices.push_back(
            {"Output device " + std::to_string(payload.devices.size()) + " (analog stereo, 48 kHz)",
             payload.devices.empty()});
        written = zuno::domain::wire::write_json(payload);
    }
    state.counters["payload_bytes"] = static_cast<double>(written.size());
    for (auto _ : state) {
        zuno::core::ipc::events::emit_event(host.app(), payload);
        host.clear_events();  // delivers on the loop, then drops the record
    }
}
BENCHMARK(BM_EmitEvent1KiB);

}  // namespace
