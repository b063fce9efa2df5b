/*
 * Connects the media controls to the running program: it takes the session bus, starts the
 * listener on the receiving end of a queue, opens the controls with the sending end and installs
 * them in the application state. Media keys are optional, so a failure ends the setup without an
 * error to the caller.
 */
#include "integration/mpris/setup_media_controls.hpp"

#include "integration/mpris/mpris_controls.hpp"
#include "integration/mpris/mpris_names.hpp"
#include "zuno/core/audio/engine_link.hpp"
#include "zuno/core/integration/media_controls/install_media_controls.hpp"
#include "zuno/core/integration/media_controls/media_controls_listener.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/main_window.hpp"
#include "zuno/core/playback/playback_context.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::core::integration::mpris {
namespace {

using media_controls::kMediaControlsTarget;
using platform::gtk::GErrorPtr;
using platform::gtk::GObjectPtr;

constexpr const char* kNoControls = "No system media controls; media keys will not work";

}  // namespace

void setup_media_controls(const ipc::AppHandle& app) {
    const auto state = app.states().find<ipc::AppState>();
    if (!state) {
        return;
    }
    if (!ipc::get_main_window(app.states())) {
        domain::log::warn(kMediaControlsTarget,
                          "No window handle; the system media controls are off");
        return;
    }
    GError* raw = nullptr;
    GObjectPtr<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &raw));
    if (!bus) {
        GErrorPtr error(raw);
        domain::log::warn(kMediaControlsTarget, kNoControls,
                          {{"error", raw != nullptr ? raw->message : "no session bus"}});
        return;
    }
    auto queue = media_controls::make_media_request_queue();
    // Without a playback runtime each task is refused.
    media_controls::TaskSpawner spawn = [](std::function<void()>) { return false; };
    if (state->playback && state->playback->runtime) {
        // The lambda keeps a plain pointer, so the runtime must outlive its use.
        auto* runtime = state->playback->runtime;
        spawn = [runtime](std::function<void()> task) {
            return runtime->blocking().post(std::move(task));
        };
    }
    // Started before the controls open, so requests have a receiver from the first bus call. If
    // opening fails, the dropped sender closes the queue.
    media_controls::start_media_controls_listener(std::move(queue.receiver), app, std::move(spawn));
    MprisOptions options;
    options.bus_name = std::string(kMprisBusName);
    options.read_volume = [engine = state->engine] {
        return core::audio::engine_snapshot(engine.get()).volume;
    };
    // Must be the clock behind the `at_ms` of the playback display, because the two are
    // subtracted.
    options.now_ms = [] { return zuno::audio::monotonic_ms(); };
    auto controls = open_mpris_controls(bus.get(), std::move(queue.sender), std::move(options));
    if (!controls) {
        // A `Name` error covers a name held elsewhere as well as a failed request for it.
        const bool name_taken = controls.error().stage == MprisOpenError::Stage::Name;
        domain::log::warn(
            kMediaControlsTarget,
            name_taken ? kNoControls : "Could not listen to the system media controls",
            {{"error", controls.error().message}});
        return;
    }
    media_controls::install_media_controls(*state, std::move(*controls));
}

}  // namespace zuno::core::integration::mpris
