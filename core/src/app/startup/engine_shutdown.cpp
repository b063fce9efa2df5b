#include "zuno/core/app/engine_shutdown.hpp"

#include <mutex>
#include <optional>
#include <utility>

namespace zuno::core::app {

void shutdown_engine_handle(zuno::audio::EngineHandle& engine) {
    auto* commands = std::get_if<zuno::audio::Sender<zuno::audio::EngineCommand>>(&engine.commands);
    if (commands == nullptr) {
        return;
    }
    {
        std::lock_guard lock(engine.threads_lock);
        if (engine.device_poll) {
            auto poll = std::move(*engine.device_poll);
            engine.device_poll.reset();
            // Dropping the sender closes the watcher's stop channel: it ends at its next wake.
            { auto stop = std::move(poll.stop); }
            zuno::audio::stop_audio_thread(std::move(poll.worker), kDeviceWatcherStopSeconds);
        }
    }
    // An engine that has already gone refuses the send; nothing to report then.
    (void)commands->send(zuno::audio::engine_commands::Shutdown{});
    std::lock_guard lock(engine.threads_lock);
    if (engine.engine_thread) {
        auto worker = std::move(*engine.engine_thread);
        engine.engine_thread.reset();
        zuno::audio::stop_audio_thread(std::move(worker), kEngineThreadStopSeconds);
    }
}

}  // namespace zuno::core::app
