#include "zuno/core/audio/engine_report_handler.hpp"

#include <type_traits>

#include "zuno/core/app/events/emit_event.hpp"
#include "zuno/core/app/events/emitters.hpp"
#include "zuno/core/app/events/payloads.hpp"

namespace zuno::core::audio {

namespace engine_events = zuno::audio::engine_events;

void EngineReportHandler::handle_engine_event(const zuno::audio::EngineEvent& event) {
    std::visit(
        [this](const auto& report) {
            using Report = std::decay_t<decltype(report)>;
            if constexpr (std::is_same_v<Report, engine_events::StateChanged>) {
                app::events::emit_event(
                    app_, app::events::AudioStateChanged{engine_state_dto(report.state)});
            } else if constexpr (std::is_same_v<Report, engine_events::TrackStarted>) {
                app::events::emit_event(app_, app::events::AudioTrackStarted{report.spec.track_id});
            } else if constexpr (std::is_same_v<Report, engine_events::Error>) {
                app::events::emit_audio_error(app_, report.track_id, report.code);
            } else if constexpr (std::is_same_v<Report, engine_events::DevicesChanged>) {
                app::events::AudioDevicesChanged payload;
                payload.devices.reserve(report.devices.size());
                for (const auto& device : report.devices) {
                    payload.devices.push_back(AudioDeviceDto{device.name, device.is_default != 0});
                }
                app::events::emit_event(app_, std::move(payload));
            }
        },
        event);
}

}  // namespace zuno::core::audio
