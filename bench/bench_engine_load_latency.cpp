// Time from a Load sent to the engine to the first non-zero frame the output hands to the
// sound server, for a local FLAC file, through the engine on the system's sound server (the
// same wiring as tools/zuno-play). Goal: under 50 ms, for the first load after the engine has
// started as for the later ones.
//
// BM_FirstLoadAfterStart starts a fresh engine for every load (the counter engine_start_ms is
// the mean time start_system_engine took); BM_LaterLoads loads again and again into one engine.
// BM_PlainClientStart is the reference for the start: a plain client of the sound server opens
// a stream on the same sink and writes 100 ms of audio; its time is until the server has taken
// all of it. On an idle null sink the server takes nothing beyond a new stream's first fill
// for up to 2 s, whoever the client is: the sink renders ahead in blocks of 2 s while no
// client asks for less, and a new stream's lower latency applies only from its next block.
// The engine's output counts as started once the server takes its stream, so on such a sink
// that wait is in engine_start_ms and not in the first load.
#include <benchmark/benchmark.h>
#include <pulse/simple.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>
#include <vector>

#include "first_sound_host.hpp"
#include "zuno/audio/engine/system_engine.hpp"
#include "zuno/audio/output/pulse_host.hpp"

namespace {

using namespace zuno::audio;
using namespace zuno::bench;
using Clock = std::chrono::steady_clock;

bool sound_server_answers(benchmark::State& state) {
    if (std::system("pactl info >/dev/null 2>&1") != 0) {
        state.SkipWithError("no sound server (run under scripts/test's server, or start one)");
        return false;
    }
    return true;
}

// A 10 s tone at 44.1 kHz, made once and removed at exit.
struct ToneFile {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / "zuno-bench-load-latency.flac";
    bool made = std::system(("sox -n -r 44100 -c 2 -b 16 '" + path.string() +
                             "' synth 10 sine 440 gain -6 2>/dev/null")
                                .c_str()) == 0;
    ~ToneFile() {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
};

const std::filesystem::path* tone_file() {
    static const ToneFile tone;
    return tone.made ? &tone.path : nullptr;
}

// The engine on the sound server with its first-sound mark.
struct MarkedEngine {
    std::shared_ptr<FirstSound> mark = std::make_shared<FirstSound>();
    std::unique_ptr<EngineHandle> engine;

    bool start() {
        auto host = std::make_shared<FirstSoundHost>(output::make_pulse_host(), mark);
        auto started = start_system_engine(host, std::make_shared<NoReports>(),
                                           SystemEngineOptions{std::nullopt, 0, 0, false});
        if (!started) {
            return false;
        }
        engine = std::move(*started);
        return true;
    }
    ~MarkedEngine() {
        if (engine) {
            stop_system_engine(*engine);
        }
    }

    // Seconds from the Load to the first sound, or nothing within 3 s.
    std::optional<double> load(const TrackSpec& spec) {
        mark->arm();
        const auto sent = Clock::now();
        send_engine_command(*engine, engine_commands::Load{spec});
        const auto limit = sent + std::chrono::seconds(3);
        while (mark->at_ns.load() == 0 && Clock::now() < limit) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        const auto at = mark->at_ns.load();
        if (at == 0) {
            return std::nullopt;
        }
        return static_cast<double>(at - sent.time_since_epoch().count()) / 1e9;
    }
    void stop() {
        send_engine_command(*engine, engine_commands::Stop{});
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
};

TrackSpec tone_spec() {
    TrackSpec spec;
    spec.path = *tone_file();
    spec.track_id = 1;
    return spec;
}

// Long enough after the last stream left for the null sink to be back at its idle blocks.
void let_the_sink_idle() {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

void BM_PlainClientStart(benchmark::State& state) {
    if (!sound_server_answers(state)) {
        return;
    }
    const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, 48000, 2};
    const std::uint32_t frame_bytes = 2 * sizeof(float);
    pa_buffer_attr attr;
    attr.maxlength = static_cast<std::uint32_t>(-1);
    attr.tlength = 48000 * 50 / 1000 * frame_bytes;  // the engine's 50 ms
    attr.prebuf = static_cast<std::uint32_t>(-1);
    attr.minreq = static_cast<std::uint32_t>(-1);
    attr.fragsize = static_cast<std::uint32_t>(-1);
    const std::vector<float> audio(48000 / 10 * 2, 0.0f);
    const char* sink = std::getenv("PULSE_SINK");
    for (auto _ : state) {
        let_the_sink_idle();
        const auto begin = Clock::now();
        int error = 0;
        pa_simple* client = pa_simple_new(nullptr, "zuno-bench", PA_STREAM_PLAYBACK, sink,
                                          "reference", &spec, nullptr, &attr, &error);
        if (client == nullptr) {
            state.SkipWithError("the plain client could not connect");
            break;
        }
        const int wrote =
            pa_simple_write(client, audio.data(), audio.size() * sizeof(float), &error);
        const auto end = Clock::now();
        pa_simple_free(client);
        if (wrote < 0) {
            state.SkipWithError("the plain client could not write");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    }
}
BENCHMARK(BM_PlainClientStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FirstLoadAfterStart(benchmark::State& state) {
    if (!sound_server_answers(state)) {
        return;
    }
    if (tone_file() == nullptr) {
        state.SkipWithError("sox could not make the fixture");
        return;
    }
    double start_seconds = 0.0;
    for (auto _ : state) {
        let_the_sink_idle();
        MarkedEngine engine;
        const auto begin = Clock::now();
        if (!engine.start()) {
            state.SkipWithError("the engine did not start");
            break;
        }
        start_seconds += std::chrono::duration<double>(Clock::now() - begin).count();
        const auto took = engine.load(tone_spec());
        if (!took) {
            state.SkipWithError("no sound within 3 s");
            break;
        }
        state.SetIterationTime(*took);
    }
    state.counters["engine_start_ms"] =
        benchmark::Counter(start_seconds * 1000.0, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FirstLoadAfterStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LaterLoads(benchmark::State& state) {
    if (!sound_server_answers(state)) {
        return;
    }
    if (tone_file() == nullptr) {
        state.SkipWithError("sox could not make the fixture");
        return;
    }
    MarkedEngine engine;
    if (!engine.start() || !engine.load(tone_spec())) {
        state.SkipWithError("the engine did not start and play");
        return;
    }
    engine.stop();
    for (auto _ : state) {
        const auto took = engine.load(tone_spec());
        if (!took) {
            state.SkipWithError("no sound within 3 s");
            break;
        }
        state.SetIterationTime(*took);
        engine.stop();
    }
}
BENCHMARK(BM_LaterLoads)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
