// The decode loop's own CPU time per second of audio: 60 s of FLAC played through the loop into
// the real output callback, which a second thread drains as fast as it can. The loop runs on
// the benchmark thread, whose CPU clock is read around it; its 5 ms waits for ring space cost
// nothing. Reported as `cpu_ms_per_audio_s`, with and without rate conversion and crossfades.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "decode/decoder_state.hpp"
#include "output/data_callback.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace {

using namespace zuno::audio;

constexpr double kSeconds = 60.0;

const std::filesystem::path& folder() {
    // Made once for the run and removed at its end.
    static const zuno::testing::TempFolder made("zuno-bench-decode-thread");
    static const bool ready = [] {
        const std::filesystem::path& d = made.path();
        const std::string cd = "cd '" + d.string() + "' && ";
        std::system((cd + "sox -n -b 16 -r 44100 -c 2 a.flac synth 30 pinknoise gain -6 "
                          ">/dev/null 2>&1")
                        .c_str());
        std::system((cd + "sox -n -b 16 -r 44100 -c 2 b.flac synth 30 pinknoise gain -6 "
                          ">/dev/null 2>&1")
                        .c_str());
        return true;
    }();
    (void)ready;
    return made.path();
}

double thread_cpu_seconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Plays a.flac then b.flac (joined or crossfaded) once; returns the loop's CPU seconds.
double play_once(std::uint32_t rate, std::uint32_t crossfade_ms) {
    auto shared = std::make_shared<OutputShared>();
    shared->sample_rate = rate;
    shared->paused = 1;
    auto [producer, consumer] = output::make_sample_ring(rate);
    auto [cmd_tx, cmd_rx] = make_channel<DecoderCommand>();
    auto [ev_tx, ev_rx] = make_channel<DecodeEvent>();
    decode::DecoderState state(decode::DecodeThreadSetup{std::move(producer),
                                                         std::move(cmd_rx),
                                                         std::move(ev_tx),
                                                         {},
                                                         std::make_shared<AnalysisTap>(rate),
                                                         shared,
                                                         rate,
                                                         {}});

    std::atomic<bool> stop{false};
    std::thread output([&, consumer = std::move(consumer)]() mutable {
        output::CallbackState callback(std::move(consumer), shared, rate);
        std::vector<float> buffer;
        while (!stop) {
            const std::size_t n = std::min<std::size_t>(callback.ring.available(), 1024) & ~1u;
            if (n == 0) {
                std::this_thread::yield();
                continue;
            }
            buffer.resize(n);
            output::output_data_callback(callback, buffer, std::nullopt);
        }
    });
    // Announces the next track once the first opened, and stops the loop at the end.
    std::thread engine([&, events = std::move(ev_rx), commands = cmd_tx] {
        while (auto event = events.recv()) {
            if (std::holds_alternative<decode_events::Opened>(*event)) {
                TrackSpec next;
                next.path = folder() / "b.flac";
                (void)commands.send(decoder_commands::SetNext{next, 1, 2, crossfade_ms});
            } else if (std::holds_alternative<decode_events::Ended>(*event) ||
                       std::holds_alternative<decode_events::OpenFailed>(*event) ||
                       std::holds_alternative<decode_events::Failed>(*event)) {
                (void)commands.send(decoder_commands::Shutdown{});
                return;
            }
        }
    });
    TrackSpec first;
    first.path = folder() / "a.flac";
    (void)cmd_tx.send(decoder_commands::SetFade{0});
    (void)cmd_tx.send(decoder_commands::Load{first, 1});
    const double before = thread_cpu_seconds();
    decode::decode_loop(state);
    const double cpu = thread_cpu_seconds() - before;
    stop = true;
    output.join();
    engine.join();
    return cpu;
}

void BM_DecodeThread(benchmark::State& state) {
    const auto rate = static_cast<std::uint32_t>(state.range(0));
    const auto crossfade = static_cast<std::uint32_t>(state.range(1));
    double cpu = 0.0;
    for (auto _ : state) {
        cpu += play_once(rate, crossfade);
    }
    const double audio = (kSeconds - crossfade / 1000.0) * static_cast<double>(state.iterations());
    state.counters["cpu_ms_per_audio_s"] = cpu * 1000.0 / audio;
}

BENCHMARK(BM_DecodeThread)
    ->ArgNames({"rate", "crossfade_ms"})
    ->Args({44100, 0})
    ->Args({48000, 0})
    ->Args({48000, 5000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace
