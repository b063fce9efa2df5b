/*
 * Wraps a host so that the devices it hands out, and the streams built on them, run their samples
 * through a callback that looks for sound. The host, its devices and the callbacks share one
 * `FirstSound`: a benchmark arms it before starting playback and reads the time from it
 * afterwards. Other calls pass straight to the inner host or device.
 */
#pragma once
// An audio host that marks the moment the first non-zero sample leaves the output's data
// callback after `FirstSound::arm`, around the system's real host: what the load latency
// benchmarks time the first sound by.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "zuno/audio/engine.hpp"
#include "zuno/audio/output/audio_host.hpp"

namespace zuno::bench {

using namespace zuno::audio;
using FirstSoundClock = std::chrono::steady_clock;

// Marks the moment the first non-zero sample leaves the data callback after `arm`.
struct FirstSound {
    // Atomic because the benchmark arms the mark while the audio callback may be running on
    // another thread.
    std::atomic<bool> armed{false};
    // The steady clock's tick count, comparable only with `FirstSoundClock` times; 0 means no
    // sound since arming.
    std::atomic<std::int64_t> at_ns{0};
    void arm() {
        // Cleared before arming: in the other order a time stored by the callback in between could
        // be wiped.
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
        // The callback owns `data` and its own reference to the mark, so it does not depend on
        // this device object staying alive.
        auto wrapped = [data = std::move(data), mark = mark_](
                           std::span<float> buffer, std::optional<output::CallbackTiming> timing) {
            // The inner callback fills the buffer, so it must run before the scan.
            data(buffer, timing);
            if (!mark->armed.load(std::memory_order_relaxed)) {
                return;
            }
            for (const float s : buffer) {
                if (s != 0.0f) {
                    // The time is stored before disarming, so a reader that sees `armed` go false
                    // finds it already set. It is the moment of the scan, whatever the sample's
                    // place in the buffer.
                    mark->at_ns.store(FirstSoundClock::now().time_since_epoch().count());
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
        // A missing default device stays null instead of becoming a wrapper around nothing.
        return device ? std::make_unique<FirstSoundDevice>(std::move(device), mark_) : nullptr;
    }
    std::expected<std::vector<std::unique_ptr<output::HostDevice>>, SourceError> output_devices()
        override {
        auto devices = inner_->output_devices();
        if (devices) {
            // Each device is replaced in its own slot, so the list keeps its order; an error is
            // returned unchanged.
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

}  // namespace zuno::bench
