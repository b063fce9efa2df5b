#pragma once
// The shutdown's "engine" work: the device watcher is told to stop and awaited up to 2 s, the
// engine is sent Shutdown and its thread awaited up to 5 s. Blocking; the step runs it on a
// thread of its own, so a hung audio thread never holds up the sequence beyond its budget.
#include <cstdint>

#include "zuno/audio/engine.hpp"

namespace zuno::core::app {

inline constexpr std::uint64_t kDeviceWatcherStopSeconds = 2;
inline constexpr std::uint64_t kEngineThreadStopSeconds = 5;

// Does nothing for an engine whose start failed. Each thread slot is emptied as it is taken.
void shutdown_engine_handle(zuno::audio::EngineHandle& engine);

}  // namespace zuno::core::app
