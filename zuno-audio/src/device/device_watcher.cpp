/*
 * Runs the device probe periodically on a thread of its own. The stop channel doubles as the
 * timer: waiting on it until the deadline either times out, which leads to a probe, or ends the
 * loop.
 */
#include "device/device_watcher.hpp"

#include <utility>

namespace zuno::audio::device {

void device_poll_loop(DeviceWatcher watcher) {
    for (;;) {
        // The period runs from the start of the wait, so probing adds to it.
        const auto deadline = std::chrono::steady_clock::now() + watcher.period;
        auto stop = watcher.stop.recv_until(deadline);
        // error() may be read only when no value arrived, which the short-circuit ensures.
        if (stop || stop.error() != RecvError::Timeout) {
            return;
        }
        auto snapshot = (*watcher.probe)();
        if (!watcher.commands.send(engine_commands::DevicesPolled{std::move(snapshot)})) {
            return;
        }
    }
}

std::expected<DevicePoll, AudioError> start_device_watcher(Sender<EngineCommand> commands,
                                                           DeviceProbe probe,
                                                           std::chrono::milliseconds period) {
    auto [stop_tx, stop_rx] = make_channel<std::monostate>();
    DeviceWatcher watcher{std::move(commands), std::move(stop_rx), std::move(probe), period};
    // The lambda is mutable because the watcher is moved out of it into the loop, which then owns
    // both channel ends.
    auto worker = spawn_audio_thread("zuno-devices", [watcher = std::move(watcher)]() mutable {
        device_poll_loop(std::move(watcher));
    });
    if (!worker) {
        return std::unexpected(std::move(worker.error()));
    }
    return DevicePoll{std::move(stop_tx), std::move(*worker)};
}

}  // namespace zuno::audio::device
