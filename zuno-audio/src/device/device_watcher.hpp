#pragma once
// The `zuno-devices` watcher: every 2 seconds it runs the device probe and hands the snapshot
// to the engine as DevicesPolled. Deciding what changed is the engine's work.
#include <chrono>
#include <expected>
#include <variant>

#include "zuno/audio/channel.hpp"
#include "zuno/audio/engine.hpp"
#include "zuno/audio/engine_messages.hpp"
#include "zuno/audio/error.hpp"
#include "zuno/audio/track_spec.hpp"

namespace zuno::audio::device {

inline constexpr std::chrono::milliseconds kDevicePollPeriod{2000};

struct DeviceWatcher {
    Sender<EngineCommand> commands;
    Receiver<std::monostate> stop;
    DeviceProbe probe;
    std::chrono::milliseconds period = kDevicePollPeriod;
};

// Waits a period, probes, sends; ends on a stop message, when the stop channel is
// disconnected (without a final probe), or when the engine no longer takes commands.
void device_poll_loop(DeviceWatcher watcher);

// Starts `zuno-devices` over `probe`; the handle's stop sender (or dropping it) ends it.
std::expected<DevicePoll, AudioError> start_device_watcher(
    Sender<EngineCommand> commands, DeviceProbe probe,
    std::chrono::milliseconds period = kDevicePollPeriod);

}  // namespace zuno::audio::device
