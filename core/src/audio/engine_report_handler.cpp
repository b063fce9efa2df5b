/*
 * Passes the engine's reports on to the app as IPC events. The event variant is visited once, and
 * the branch for its type is picked at compile time, building the payload from the report's fields
 * and emitting it through `app_`.
 */
#include "zuno/core/audio/engine_report_handler.hpp"

#include <type_traits>

#include "zuno/core/ipc/events/emit_event.hpp"
#include "zuno/core/ipc/events/emitters.hpp"
#include "zuno/core/ipc/events/payloads.hpp"

namespace zuno::core::audio {

namespace engine_events = zuno::audio::engine_events;

void EngineReportHandler::handle_engine_event(const zuno::audio::EngineEvent& event) {
    std::visit(
        [this](const auto& report) {
            using Report = std::decay_t<decltype(report)>;
            // The chain has no final else: a report type not named here compiles to an empty
            // branch and is dropped silently, so a new type needs its own branch to reach the app.
            if constexpr (std::is_same_v<Report, engine_events::StateChanged>) {
                ipc::events::emit_event(
                    app_, ipc::events::AudioStateChanged{engine_state_dto(report.state)});
            } else if constexpr (std::is_same_v<Report, engine_events::TrackStarted>) {
                ipc::events::emit_event(app_, ipc::events::AudioTrackStarted{report.spec.track_id});
            } else if constexpr (std::is_same_v<Report, engine_events::Error>) {
                ipc::events::emit_audio_error(app_, report.track_id, report.code);
            } else if constexpr (std::is_same_v<Report, engine_events::DevicesChanged>) {
                ipc::events::AudioDevicesChanged payload;
                payload.devices.reserve(report.devices.size());
                for (const auto& device : report.devices) {
                    // The engine's flag is a number, and any non-zero value counts as default.
                    payload.devices.push_back(AudioDeviceDto{device.name, device.is_default != 0});
                }
                ipc::events::emit_event(app_, std::move(payload));
            }
        },
        event);
}

}  // namespace zuno::core::audio
