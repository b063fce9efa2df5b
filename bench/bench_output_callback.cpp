// The output data callback's cost per frame on each of its three gain paths: exactly unity
// (nothing to multiply), steady (one multiply over the block) and ramping (per frame), in
// 10 ms calls at 48 kHz. Only the callback is timed; refilling the ring is not.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <vector>

#include "output/data_callback.hpp"
#include "output/sample_ring.hpp"

namespace {

using namespace zuno::audio;

constexpr std::uint32_t kRate = 48000;
constexpr std::size_t kFramesPerCall = 480;
constexpr std::size_t kCallsPerFill = 20;  // 9600 frames, within the 12000-frame ring

enum class GainPath { Unity, Steady, Ramping };

void BM_OutputCallback(benchmark::State& state) {
    const auto path = static_cast<GainPath>(state.range(0));
    auto shared = std::make_shared<OutputShared>();
    shared->sample_rate = kRate;
    shared->paused = 0;
    shared->volume = path == GainPath::Steady ? 0.5f : 1.0f;
    auto [producer, consumer] = output::make_sample_ring(kRate);
    output::CallbackState callback(std::move(consumer), shared, kRate);

    std::vector<float> fill(2 * kFramesPerCall * kCallsPerFill);
    for (std::size_t i = 0; i < fill.size(); ++i) {
        fill[i] = static_cast<float>(0.5 * std::sin(0.01 * static_cast<double>(i)));
    }
    std::vector<float> buffer(2 * kFramesPerCall);
    const float from_current = std::numeric_limits<float>::quiet_NaN();
    bool down = true;
    double total_ns = 0.0;
    std::uint64_t frames = 0;

    for (auto _ : state) {
        producer.push(fill);
        if (path == GainPath::Ramping) {
            // A ramp far longer than one fill keeps every frame on the per-frame path.
            publish_gain_ramp(shared->fade, from_current, down ? 0.25f : 1.0f, 100000000, false);
            down = !down;
        }
        const auto start = std::chrono::steady_clock::now();
        for (std::size_t call = 0; call < kCallsPerFill; ++call) {
            output::output_data_callback(callback, buffer, output::CallbackTiming{0, 1000000});
            benchmark::DoNotOptimize(buffer.data());
        }
        const std::chrono::duration<double, std::nano> spent =
            std::chrono::steady_clock::now() - start;
        state.SetIterationTime(spent.count() / 1e9);
        total_ns += spent.count();
        frames += kFramesPerCall * kCallsPerFill;
    }
    state.counters["ns_per_frame"] = total_ns / static_cast<double>(frames);
    state.counters["underruns"] = static_cast<double>(shared->underruns.load());
}
BENCHMARK(BM_OutputCallback)
    ->ArgName("path")
    ->Arg(static_cast<int>(GainPath::Unity))
    ->Arg(static_cast<int>(GainPath::Steady))
    ->Arg(static_cast<int>(GainPath::Ramping))
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
