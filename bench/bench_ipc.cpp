// Cost of the IPC core through the headless host: routing and answering a no-op command
// (sync and async), reading heavy arguments (a track page request, a queue of 10,000 ids),
// emitting one event with a 1 KiB payload up to its delivery on the main-thread loop, and
// building the registry's descriptions of every command.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "percentiles.hpp"
#include "zuno/core/ipc/bindings_type_collection.hpp"
#include "zuno/core/ipc/declarations/catalog.hpp"
#include "zuno/core/ipc/declarations/playback_queue.hpp"
#include "zuno/core/ipc/events/emit_event.hpp"
#include "zuno/core/ipc/events/payloads.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/domain/wire/wire.hpp"

namespace {

using zuno::core::ipc::CommandCall;
using zuno::core::ipc::CommandResult;
using zuno::core::ipc::HeadlessHost;

// Ignores its call and answers JSON null, so what is timed around it is the host's own routing and
// answering.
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

// Registers the same handler in the same way as the sync benchmark; the two differ only in the
// command name they register and invoke.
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

// The request the track list sends when it scrolls.
nlohmann::json track_page_request() {
    // The outer "args" key is the name of the command's single argument, and the object under it
    // is that argument's value. Lists of string-and-value pairs become JSON objects, while the
    // empty label list is spelled out as an array because bare braces would give null.
    return nlohmann::json{{"args",
                           {{"filter",
                             {{"liked", false},
                              {"lossless", false},
                              {"labelIds", nlohmann::json::array()},
                              {"missing", "hide"},
                              {"text", "blue in green"}}},
                            {"sort", "year"},
                            {"dir", "asc"},
                            {"offset", 2000},
                            {"limit", 200}}}};
}

// Reads the arguments as the command's body does, then answers null.
void BM_InvokeTracksPageArguments(benchmark::State& state) {
    HeadlessHost host;
    // Converting the JSON argument happens inside this handler, so each timed call covers routing,
    // conversion and the answer. An argument that cannot be read ends the handler with its error
    // as the command's result.
    host.router().register_command("tracks_page", [](CommandCall& call) -> CommandResult {
        auto args = call.arg(zuno::core::ipc::cmd::tracks_page::args);
        if (!args) {
            return std::unexpected(std::move(args.error()));
        }
        // Nothing else uses the converted argument, so this keeps the compiler from dropping the
        // work that produced it.
        benchmark::DoNotOptimize(*args);
        return zuno::core::ipc::json_null();
    });
    const auto args = track_page_request();
    zuno::bench::Percentiles times;
    for (auto _ : state) {
        // Each call is timed on its own, which is what allows percentiles to be reported beside
        // the mean that Google Benchmark prints.
        times.time([&] {
            auto outcome = host.invoke("tracks_page", args);
            benchmark::DoNotOptimize(outcome);
        });
    }
    times.report(state);
}
BENCHMARK(BM_InvokeTracksPageArguments);

void BM_InvokePlayQueue10kIds(benchmark::State& state) {
    HeadlessHost host;
    namespace cmd = zuno::core::ipc::cmd;
    // Reads the three arguments in turn and returns the first error, so the later ones are
    // converted only when the earlier ones were readable. The id list carries nearly all of the
    // cost.
    host.router().register_command("play_queue", [](CommandCall& call) -> CommandResult {
        auto ids = call.arg(cmd::play_queue::track_ids);
        if (!ids) {
            return std::unexpected(std::move(ids.error()));
        }
        auto start = call.arg(cmd::play_queue::start_index);
        if (!start) {
            return std::unexpected(std::move(start.error()));
        }
        auto source = call.arg(cmd::play_queue::source);
        if (!source) {
            return std::unexpected(std::move(source.error()));
        }
        benchmark::DoNotOptimize(ids->data());
        return zuno::core::ipc::json_null();
    });
    nlohmann::json ids = nlohmann::json::array();
    // Gives 10,000 distinct ids from 7,919 to 79,190,000, so most have seven or eight digits
    // instead of being small consecutive numbers.
    for (std::int64_t id = 1; id <= 10'000; ++id) {
        ids.push_back(id * 7919);
    }
    // Built once before the loop, so building the JSON is not timed. The start index 4321 lies
    // inside the queue's valid positions, 0 to 9,999.
    const nlohmann::json args{
        {"trackIds", ids},
        {"startIndex", 4321},
        {"source", {{"kind", "album"}, {"id", 12}, {"label", "Kind of Blue"}}}};
    zuno::bench::Percentiles times;
    for (auto _ : state) {
        times.time([&] {
            auto outcome = host.invoke("play_queue", args);
            benchmark::DoNotOptimize(outcome);
        });
    }
    times.report(state);
}
BENCHMARK(BM_InvokePlayQueue10kIds);

// All 186 descriptions into a fresh collection, as the start does once. Goal: p95 within 5 ms.
void BM_BuildCommandRegistry(benchmark::State& state) {
    zuno::bench::Percentiles times;
    for (auto _ : state) {
        // The collection is created and destroyed inside the timed call, so every sample starts
        // from an empty one and includes its teardown. Moving it outside would add the commands
        // again to a collection that already holds them.
        times.time([&] {
            zuno::core::ipc::BindingsTypeCollection collection;
            collection.add_commands();
            benchmark::DoNotOptimize(collection.commands().data());
        });
    }
    times.report(state);
}
BENCHMARK(BM_BuildCommandRegistry);

void BM_EmitEvent1KiB(benchmark::State& state) {
    HeadlessHost host;
    zuno::core::ipc::events::AudioDevicesChanged payload;
    std::string written;
    // Adds one device at a time until the payload's JSON reaches 1,024 bytes, so the size can
    // overshoot by less than one device entry; the payload_bytes counter reports the size reached.
    // The text starts empty, so at least one device is added, and only the first gets true for its
    // flag, since the list is still empty when that entry is built.
    while (written.size() < 1024) {
        payload.devices.push_back(
            {"Output device " + std::to_string(payload.devices.size()) + " (analog stereo, 48 kHz)",
             payload.devices.empty()});
        written = zuno::domain::wire::write_json(payload);
    }
    state.counters["payload_bytes"] = static_cast<double>(written.size());
    for (auto _ : state) {
        // The event is emitted from the payload struct; the JSON text above serves only to measure
        // its size. Emitting and clearing are timed together, and without the clearing the host's
        // record would grow with every iteration.
        zuno::core::ipc::events::emit_event(host.app(), payload);
        host.clear_events();  // delivers on the loop, then drops the record
    }
}
BENCHMARK(BM_EmitEvent1KiB);

}  // namespace
