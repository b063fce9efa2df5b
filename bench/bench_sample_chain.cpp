// The sample chain's speed at 44.1 → 48 kHz as a multiple of real time, per converter
// quality, beside FFmpeg's soxr resampler on the same input in the same run; a table at the
// end gives each quality's speed against soxr's. Goals: Balanced at least soxr's speed, High
// at least half of it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include "chain/sample_chain.hpp"

namespace {

// Ten seconds of one stereo signal go through the chain at each quality and through
// libswresample's soxr engine, and both report how many seconds of audio they convert per second.
// Both sides take packets of the same size and build their converter anew in every iteration, so
// setup counts for both. RatioReporter collects the x_realtime counter while results come in and
// prints the comparison after the last one. It finds the results by benchmark name, so names,
// argument label and counter key must match across the code.
constexpr std::uint32_t kSource = 44100;
constexpr std::uint32_t kDevice = 48000;
constexpr double kSeconds = 10.0;
// Counted in frames, one left and one right sample each. The 441,000 input frames make 383
// packets, the last one of 936 frames.
constexpr std::size_t kPacket = 1152;

const std::vector<float>& input() {
    static const std::vector<float> samples = [] {
        const auto frames = static_cast<std::size_t>(kSeconds * kSource);
        std::vector<float> v(2 * frames);
        std::uint32_t seed = 12345;
        for (std::size_t f = 0; f < frames; ++f) {
            // Unsigned overflow wraps by definition, and the fixed start value makes the noise the
            // same on every run.
            seed = seed * 1664525u + 1013904223u;
            // The shift leaves 24 bits, which a float holds exactly; dividing by 2^24 and
            // subtracting 0.5 gives values from -0.5 to just under 0.5.
            const float noise = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
            const float tone = 0.4f * std::sin(2.0f * 3.14159265f * 440.0f * f / kSource);
            // The noise enters the two channels with opposite signs, so they differ. The peak
            // stays near 0.45, below full scale.
            v[2 * f] = tone + 0.1f * noise;
            v[2 * f + 1] = tone - 0.1f * noise;
        }
        return v;
    }();
    return samples;
}

// Keeps a reference, so the samples must outlive it; input() returns a static. It can't be
// rewound, hence a new source for each pass.
class MemorySource : public zuno::audio::chain::PacketSource {
  public:
    explicit MemorySource(const std::vector<float>& samples) : samples_(samples) {}
    std::expected<zuno::audio::chain::PacketStep, zuno::audio::AudioError> next_packet() override {
        using namespace zuno::audio::chain;
        const std::size_t total = samples_.size() / 2;
        if (pos_ >= total) {
            return PacketStep{PacketStepKind::EndOfStream, {}};
        }
        const std::size_t n = std::min(kPacket, total - pos_);
        // A member rather than a local, because the returned buffer's span points at this pointer.
        // The next call overwrites it, so a packet is valid until then.
        plane_ = samples_.data() + 2 * pos_;
        pos_ += n;
        DecodedBuffer b{
            SampleFormat::F32, false, 2, n, 3, std::span<const void* const>(&plane_, 1)};
        return PacketStep{PacketStepKind::Audio, b};
    }

  private:
    const std::vector<float>& samples_;
    std::size_t pos_ = 0;
    const void* plane_ = nullptr;
};

void BM_SampleChain(benchmark::State& state) {
    const auto quality = static_cast<std::uint8_t>(state.range(0));
    std::vector<float> chunk;
    std::size_t frames_out = 0;
    for (auto _ : state) {
        zuno::audio::chain::ChainSetup setup;
        setup.source_rate = kSource;
        setup.device_rate = kDevice;
        setup.quality = quality;
        auto chain = zuno::audio::chain::make_track_chain(setup);
        MemorySource source(input());
        frames_out = 0;
        // The chain decides when the track is over, not the source, so chunks it delivers after
        // the last packet still count.
        while (!chain->ended) {
            if (!zuno::audio::chain::decode_chunk_guarded(*chain, source, chunk)) {
                state.SkipWithError("chain failed");
                return;
            }
            frames_out += chunk.size() / 2;
        }
        benchmark::DoNotOptimize(chunk.data());
    }
    // The counter is multiplied by the iterations and divided by the time: 10 seconds of audio in
    // 0.05 seconds per pass shows as 200.
    state.counters["x_realtime"] =
        benchmark::Counter(kSeconds, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["frames_out"] = static_cast<double>(frames_out);
}
BENCHMARK(BM_SampleChain)
    ->ArgName("quality")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond);

void BM_FfmpegSoxr(benchmark::State& state) {
    const auto& samples = input();
    const std::size_t frames = samples.size() / 2;
    // Multiplying before dividing keeps the integer result exact: 441,000 frames become 480,000,
    // plus 4,096 to spare, times two channels.
    std::vector<float> out(2 * (frames * kDevice / kSource + 4096));
    for (auto _ : state) {
        SwrContext* swr = nullptr;
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        // The engine must be chosen before swr_init, which sets the converter up from its options.
        if (swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_FLT, kDevice, &stereo,
                                AV_SAMPLE_FMT_FLT, kSource, 0, nullptr) < 0 ||
            av_opt_set_int(swr, "resampler", SWR_ENGINE_SOXR, 0) < 0 || swr_init(swr) < 0) {
            swr_free(&swr);
            state.SkipWithError("soxr unavailable");
            return;
        }
        std::size_t produced = 0;
        for (std::size_t pos = 0; pos < frames; pos += kPacket) {
            const int n = static_cast<int>(std::min(kPacket, frames - pos));
            const auto* in = reinterpret_cast<const std::uint8_t*>(samples.data() + 2 * pos);
            auto* dst = reinterpret_cast<std::uint8_t*>(out.data() + 2 * produced);
            // A player's bound: what one packet can give. Passing all the room left instead
            // makes FFmpeg allocate and clear that much on every call.
            const int bound = swr_get_out_samples(swr, n);
            const int got = swr_convert(swr, &dst, bound, &in, n);
            // A negative result is an error code; it counts as zero frames so the write position
            // can't move back.
            produced += static_cast<std::size_t>(std::max(got, 0));
        }
        benchmark::DoNotOptimize(out.data());
        swr_free(&swr);
    }
    state.counters["x_realtime"] =
        benchmark::Counter(kSeconds, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FfmpegSoxr)->Unit(benchmark::kMillisecond);

// The console table, then each quality's speed beside soxr's with their ratio.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto found = run.counters.find("x_realtime");
            // Runs that failed are left out, so their speed never enters the table.
            if (found != run.counters.end() && !run.error_occurred) {
                speeds_[run.benchmark_name()] = found->second.value;
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto soxr = speeds_.find("BM_FfmpegSoxr");
        // Without a soxr result, as when a filter leaves it out, there is nothing to divide by and
        // no table is printed.
        if (soxr == speeds_.end()) {
            return;
        }
        // The position in this list is the quality number passed as the benchmark's argument.
        const char* names[] = {"fast", "balanced", "high"};
        std::printf("\n44.1 -> 48 kHz, times real time      ours     soxr   ours/soxr\n");
        for (int q = 0; q < 3; ++q) {
            // ArgName("quality") and Arg(0) give the name "BM_SampleChain/quality:0"; changing
            // either there breaks this lookup.
            const auto ours = speeds_.find("BM_SampleChain/quality:" + std::to_string(q));
            if (ours != speeds_.end()) {
                std::printf("  %-33s %8.0f %8.0f %10.2f\n", names[q], ours->second, soxr->second,
                            ours->second / soxr->second);
            }
        }
    }

  private:
    std::map<std::string, double> speeds_;
};

}  // namespace

// Written out instead of using the library's ready-made main, because the custom reporter has to
// be handed to the run.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
