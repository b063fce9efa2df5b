/*
 * Builds an engine on a given audio host and takes it down again. Starting joins the host's
 * outputs, a device probe and one shared state into a config, starts the engine, then adds a
 * device watcher that sends to the same command channel. Stopping goes the other way round: the
 * watcher first, then the engine.
 */
#include "zuno/audio/engine/system_engine.hpp"

#include "device/device_probe.hpp"
#include "device/device_watcher.hpp"
#include "engine/start_engine.hpp"
#include "output/engine_outputs.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::audio {

static_assert(SystemEngineOptions{}.device_poll_period == device::kDevicePollPeriod,
              "the engine's watcher polls at the watcher's own period unless told otherwise");

std::expected<std::unique_ptr<EngineHandle>, AudioError> start_system_engine(
    std::shared_ptr<output::AudioHost> host, std::shared_ptr<EngineEventSink> sink,
    const SystemEngineOptions& options) {
    auto shared = std::make_shared<EngineShared>();
    // The probe is made while host is still held here, as the outputs take it over below.
    DeviceProbe probe = device::make_device_probe(host);
    EngineStartConfig config;
    config.configured_device = options.configured_device;
    config.on_device_lost = options.on_device_lost;
    config.buffer = options.buffer;
    config.sink = std::move(sink);
    config.probe = probe;
    config.shared = shared;
    config.outputs = output::make_engine_outputs(std::move(host), shared);
    auto handle = start_engine(std::move(config));
    // This also returns a failed start to the caller, so the handle is known to be valid further
    // down.
    if (!handle || !options.watch_devices) {
        return handle;
    }
    auto& engine = **handle;
    // start_engine fills commands with a sender on success; std::get would throw for the other
    // alternative.
    auto watcher = device::start_device_watcher(std::get<Sender<EngineCommand>>(engine.commands),
                                                probe, options.device_poll_period);
    // A watcher that fails to start is only logged, and the engine is returned running without
    // one.
    if (!watcher) {
        domain::log::warn("zuno_audio::engine", "the device watcher could not start",
                          {{"error", audio_error_debug(watcher.error())}});
    } else {
        std::lock_guard lock(engine.threads_lock);
        engine.device_poll = std::move(*watcher);
    }
    return handle;
}

// The workers are taken out under the lock but waited for outside it, so a slow thread does not
// block other users of the lock. The exchange leaves nothing behind, so a repeated call finds no
// worker to wait for.
void stop_system_engine(EngineHandle& handle) {
    std::optional<DevicePoll> watcher;
    std::optional<AudioWorker> engine;
    {
        std::lock_guard lock(handle.threads_lock);
        watcher = std::exchange(handle.device_poll, std::nullopt);
        engine = std::exchange(handle.engine_thread, std::nullopt);
    }
    if (watcher) {
        // The stop handle is released before the wait for the watcher's thread begins.
        watcher->stop.reset();
        stop_audio_thread(std::move(watcher->worker), 2);
    }
    // Shutdown has to go out before the wait, as it is what makes the engine loop return.
    send_engine_command(handle, engine_commands::Shutdown{});
    if (engine) {
        stop_audio_thread(std::move(*engine), 5);
    }
}

}  // namespace zuno::audio
