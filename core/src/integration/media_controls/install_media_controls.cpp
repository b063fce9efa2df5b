/*
 * Builds the shared media-controls state from parts of the app state and puts it in the app's slot
 * for it. The services are functions that stay empty when the part behind them is missing; the
 * state tests for that before it calls them. Engine events are connected only for a state that won
 * the slot.
 */
#include "zuno/core/integration/media_controls/install_media_controls.hpp"

#include <array>

#include "zuno/core/catalog/track_lookups.hpp"
#include "zuno/core/covers/covers.hpp"
#include "zuno/core/covers/thumbnails.hpp"
#include "zuno/core/playback/engine_reports/engine_report_handler.hpp"
#include "zuno/core/playback/playback_context.hpp"

namespace zuno::core::integration::media_controls {

MediaControlsServices app_media_controls_services(const ipc::AppState& state) {
    MediaControlsServices services;
    if (auto store = state.catalog) {
        // Captures the store pointer and not `state`, so the function does not depend on that
        // reference when it runs later.
        services.load_row = [store](std::int64_t id) -> std::optional<domain::TrackRowDto> {
            const std::array<std::int64_t, 1> ids{id};
            auto rows = catalog::load_track_rows(*store, ids);
            // A failed read and an unknown id look the same to the caller, which then describes
            // the track by its id alone.
            if (!rows || rows->empty()) {
                return std::nullopt;
            }
            return std::move(rows->front());
        };
    }
    if (auto covers = state.covers) {
        services.cover_file = [covers](const std::string& cover) {
            return covers->cover_thumbnail_file(covers::cover_hash_of_row_cover(cover));
        };
    }
    if (state.playback && state.playback->runtime) {
        // A plain pointer is captured here, so the runtime has to outlive the services.
        auto* runtime = state.playback->runtime;
        services.spawn = [runtime](std::function<void()> task) {
            return runtime->blocking().post(std::move(task));
        };
    }
    return services;
}

std::shared_ptr<MediaControlsState> install_media_controls(
    const ipc::AppState& state, std::unique_ptr<MediaControls> controls) {
    auto made = std::make_shared<MediaControlsState>(std::move(controls),
                                                     app_media_controls_services(state));
    // When the slot is already filled, the earlier state is returned, the new one is dropped with
    // its controls, and the engine events are left as they were.
    if (!state.media_controls->fill(made)) {
        return state.media_controls->get();
    }
    if (state.engine_events) {
        state.engine_events->set_media_controls(made);
    }
    return made;
}

}  // namespace zuno::core::integration::media_controls
