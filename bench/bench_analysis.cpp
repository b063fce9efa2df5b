// The analysis cost per frame at 48 kHz, and what 60 frames a second cost of one core.
#include <benchmark/benchmark.h>

#include <cmath>

#include "analysis/analyzer.hpp"

namespace {

void BM_AnalysisFrame(benchmark::State& state) {
    using namespace zuno::audio;
    AnalysisTap tap(48000);
    analysis::set_tap_active(tap, true);
    std::vector<float> samples(2 * 48000);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<float>(0.5 * std::sin(0.0131 * static_cast<double>(i)));
    }
    push_to_analysis_tap(tap, 0, samples);
    auto analyzer = analysis::Analyzer::create(48000, 60, state.range(0) != 0);
    std::uint64_t end = 4096;
    for (auto _ : state) {
        auto frame = analyzer->analyze_window(tap, end);
        benchmark::DoNotOptimize(frame);
        auto bytes = frame->encode();
        benchmark::DoNotOptimize(bytes.data());
        end = end + 1600 > samples.size() ? 4096 : end + 1600;
    }
    // At 60 frames a second one core spends 60 × the time per frame on it.
    state.counters["frames"] = benchmark::Counter(static_cast<double>(state.iterations()));
}
BENCHMARK(BM_AnalysisFrame)->ArgName("waveform")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
