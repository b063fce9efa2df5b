#pragma once
// The engine on a real audio host: outputs are streams of that host fed by their own decode and
// analysis threads, the device probe reads the host, and the device watcher polls it.
#include <chrono>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>

#include "zuno/audio/engine.hpp"
#include "zuno/audio/engine/engine_output.hpp"
#include "zuno/audio/output/audio_host.hpp"

namespace zuno::audio {

struct SystemEngineOptions {
    std::optional<std::string> configured_device;
    std::uint8_t on_device_lost = 0;
    std::uint8_t buffer = 0;
    bool watch_devices = true;
    // How often the device watcher probes the host: 2 s, shortened by tests that wait for polls.
    std::chrono::milliseconds device_poll_period{2000};
};

// Starts zuno-engine with a probe of `host` and, when asked, zuno-devices.
std::expected<std::unique_ptr<EngineHandle>, AudioError> start_system_engine(
    std::shared_ptr<output::AudioHost> host, std::shared_ptr<EngineEventSink> sink,
    const SystemEngineOptions& options);

// Stops the watcher (2 s), sends Shutdown and waits for the engine thread (5 s).
void stop_system_engine(EngineHandle& handle);

}  // namespace zuno::audio
