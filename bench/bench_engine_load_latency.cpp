// Time from a Load sent to the engine to the first non-zero frame the output hands to the
// sound server, for a local FLAC file, through the engine on the system's sound server (the
// same wiring as tools/zuno-play). Goal: under 50 ms.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "zuno/audio/engine/system_engine.hpp"
#include "zuno/audio/output/pulse_host.hpp"

namespace {

using namespace zuno::audio;
using Clock = std::chrono::steady_clock;

// Marks the moment the first non-zero sample leaves the data callback after `arm`.
struct FirstSound {
    std::atomic<bool> armed{false};
    std::atomic<std::int64_t> at_ns{0};
    void arm() {
        at_ns.store(0);
        armed.store(true);
    }
};

class FirstSoundDevice final : public output::HostDevice {
  public:
    FirstSoundDevice(std::unique_ptr<output::HostDevice> inner, std::shared_ptr<FirstSound> mark)
        : inner_(std::move(inner)), mark_(std::move(mark)) {}
    std::expected<std::string, SourceError> name() const override { return inner_->name(); }
    std::expected<std::vector<output::OutputConfigRange>, SourceError> supported_output_configs()
        const override {
        return inner_->supported_output_configs();
    }
    std::optional<std::uint32_t> default_output_rate() const override {
        return inner_->default_output_rate();
    }
    std::expected<std::unique_ptr<output::HostStream>, SourceError> build_output_stream(
        const output::StreamConfig& config, output::DataCallback data,
        output::ErrorCallback error) override {
        auto wrapped = [data = std::move(data), mark = mark_](
                           std::span<float> buffer, std::optional<output::CallbackTiming> timing) {
            data(buffer, timing);
            if (!mark->armed.load(std::memory_order_relaxed)) {
                return;
            }
            for (const float s : buffer) {
                if (s != 0.0f) {
                    mark->at_ns.store(Clock::now().time_since_epoch().count());
                    mark->armed.store(false);
                    return;
                }
            }
        };
        return inner_->build_output_stream(config, std::move(wrapped), std::move(error));
    }

  private:
    std::unique_ptr<output::HostDevice> inner_;
    std::shared_ptr<FirstSound> mark_;
};

class FirstSoundHost final : public output::AudioHost {
  public:
    FirstSoundHost(std::shared_ptr<output::AudioHost> inner, std::shared_ptr<FirstSound> mark)
        : inner_(std::move(inner)), mark_(std::move(mark)) {}
    std::unique_ptr<output::HostDevice> default_output_device() override {
        auto device = inner_->default_output_device();
        return device ? std::make_unique<FirstSoundDevice>(std::move(device), mark_) : nullptr;
    }
    std::expected<std::vector<std::unique_ptr<output::HostDevice>>, SourceError> output_devices()
        override {
        auto devices = inner_->output_devices();
        if (devices) {
            for (auto& d : *devices) {
                d = std::make_unique<FirstSoundDevice>(std::move(d), mark_);
            }
        }
        return devices;
    }

  private:
    std::shared_ptr<output::AudioHost> inner_;
    std::shared_ptr<FirstSound> mark_;
};

class NoReports final : public EngineEventSink {
  public:
    void handle_engine_event(const EngineEvent&) override {}
};

void BM_LoadToFirstSound(benchmark::State& state) {
    if (std::system("pactl info >/dev/null 2>&1") != 0) {
        state.SkipWithError("no sound server (run under scripts/test's server, or start one)");
        return;
    }
    const auto file = std::filesystem::temp_directory_path() / "zuno-bench-load-latency.flac";
    if (std::system(("sox -n -r 44100 -c 2 -b 16 '" + file.string() +
                     "' synth 10 sine 440 gain -6 2>/dev/null")
                        .c_str()) != 0) {
        state.SkipWithError("sox could not make the fixture");
        return;
    }
    auto mark = std::make_shared<FirstSound>();
    auto host = std::make_shared<FirstSoundHost>(output::make_pulse_host(), mark);
    auto engine = start_system_engine(host, std::make_shared<NoReports>(),
                                      SystemEngineOptions{std::nullopt, 0, 0, false});
    if (!engine) {
        state.SkipWithError("the engine did not start");
        return;
    }
    TrackSpec spec;
    spec.path = file;
    spec.track_id = 1;
    for (auto _ : state) {
        mark->arm();
        const auto sent = Clock::now();
        send_engine_command(**engine, engine_commands::Load{spec});
        const auto limit = sent + std::chrono::seconds(2);
        while (mark->at_ns.load() == 0 && Clock::now() < limit) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        const auto at = mark->at_ns.load();
        if (at == 0) {
            state.SkipWithError("no sound within 2 s");
            break;
        }
        state.SetIterationTime(static_cast<double>(at - sent.time_since_epoch().count()) / 1e9);
        send_engine_command(**engine, engine_commands::Stop{});
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    stop_system_engine(**engine);
    std::filesystem::remove(file);
}
BENCHMARK(BM_LoadToFirstSound)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
