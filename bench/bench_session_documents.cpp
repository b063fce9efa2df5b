// The saved session documents of a 250,000-entry queue built by 1,000 adding calls (one source
// object per call, 1,000 objects holding 250 distinct values): encode_saved_queue (goal <= 150
// ms) and restore_saved_queue of the text it wrote (reported), with the documents' bytes; the
// argument is 0 for shuffle off and 1 for shuffle on, whose unshuffled order doubles the ids
// written and read. Each reports p50 and p95 in milliseconds; the load average is in the header
// Google Benchmark prints.
#include <benchmark/benchmark.h>

#include "percentiles.hpp"

#include <numeric>

#include "zuno/core/session/saved_queue.hpp"

namespace {

namespace session = zuno::core::session;
namespace queue = zuno::core::queue;
using zuno::domain::PlaySource;
using zuno::domain::PlaySourceKind;

constexpr std::size_t kSessionBenchCalls = 1'000;
constexpr std::size_t kSessionBenchPerCall = 250;

session::SessionQueueSnapshot session_bench_snapshot(bool shuffled) {
    session::SessionQueueSnapshot snapshot;
    snapshot.entries.reserve(kSessionBenchCalls * kSessionBenchPerCall);
    std::vector<std::int64_t> ids(kSessionBenchPerCall);
    for (std::size_t call = 0; call < kSessionBenchCalls; ++call) {
        std::iota(ids.begin(), ids.end(),
                  static_cast<std::int64_t>(call * kSessionBenchPerCall + 1));
        // Every fourth call repeats a value an earlier call used: a new object, an equal value.
        const std::size_t value = call % 250;
        auto source = std::make_shared<const PlaySource>(
            PlaySource{PlaySourceKind::Album, static_cast<std::int64_t>(value + 1),
                       "Album number " + std::to_string(value)});
        auto made = queue::make_queue_entries(ids, source, false);
        std::move(made.begin(), made.end(), std::back_inserter(snapshot.entries));
    }
    if (!shuffled) {
        return snapshot;
    }
    snapshot.is_shuffle = true;
    snapshot.original_order.emplace();
    for (const auto& entry : snapshot.entries) {
        snapshot.original_order->push_back(entry.entry_id);
    }
    return snapshot;
}

void BM_EncodeSavedQueue(benchmark::State& state) {
    const auto snapshot = session_bench_snapshot(state.range(0) != 0);
    zuno::bench::Percentiles p;
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto copy = snapshot;  // the saver copies under the queue mutex, then hands it over
        p.time([&] {
            auto encoded = session::encode_saved_queue(std::move(copy));
            if (!encoded) {
                state.SkipWithError(encoded.error().message().c_str());
                return;
            }
            bytes = encoded->queue_json.size() + encoded->shuffle_json.size();
            benchmark::DoNotOptimize(encoded);
        });
    }
    state.counters["document_bytes"] = static_cast<double>(bytes);
    p.report(state);
}
BENCHMARK(BM_EncodeSavedQueue)->Arg(0)->Arg(1)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_ReadSavedQueue(benchmark::State& state) {
    auto encoded = session::encode_saved_queue(session_bench_snapshot(state.range(0) != 0));
    if (!encoded) {
        state.SkipWithError(encoded.error().message().c_str());
        return;
    }
    const session::SavedSessionRow row{encoded->queue_json, encoded->shuffle_json, encoded->repeat};
    zuno::bench::Percentiles p;
    for (auto _ : state) {
        p.time([&] {
            auto read = session::restore_saved_queue(row);
            if (!read || read->entries.size() != kSessionBenchCalls * kSessionBenchPerCall) {
                state.SkipWithError("the saved queue did not read back whole");
            }
            benchmark::DoNotOptimize(read);
        });
    }
    state.counters["document_bytes"] =
        static_cast<double>(row.queue_json.size() + row.shuffle_json->size());
    p.report(state);
}
BENCHMARK(BM_ReadSavedQueue)->Arg(0)->Arg(1)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
