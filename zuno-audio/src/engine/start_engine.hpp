#pragma once
// Starting the `zuno-engine` thread: it opens the output, answers the starter, then handles
// commands and decode answers until Shutdown, the loss of every command sender, or the end of
// the decode thread.
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>

#include "engine/engine_core.hpp"
#include "zuno/audio/engine.hpp"
#include "zuno/audio/engine/engine_output.hpp"

namespace zuno::audio {

struct EngineStartConfig {
    std::optional<std::string> configured_device;
    std::uint8_t on_device_lost = 0;
    std::uint8_t buffer = 0;
    std::shared_ptr<EngineEventSink> sink;
    DeviceProbe probe;                     // optional
    std::shared_ptr<EngineShared> shared;  // made by the caller before the start
    EngineOutputFactory outputs;
    EngineClock clock;  // empty = the steady clock
};

// Waits up to 15 s for the engine thread's first answer.
std::expected<std::unique_ptr<EngineHandle>, AudioError> start_engine(EngineStartConfig config);

// Runs the engine's message loop on the calling thread until it must end.
void engine_loop(EngineCore& core, const Receiver<EngineCommand>& commands);

}  // namespace zuno::audio
