/*
 * Flips the favourite mark of the track the engine reports as current. It reads the track's row
 * for the present mark, writes the opposite to the store, and then tells the app's listeners and
 * the tray. Nothing is returned: store failures end in a debug line, and a missing state or track
 * ends the call quietly.
 */
#include "zuno/core/integration/current_track_like.hpp"

#include <array>

#include "zuno/core/audio/engine_link.hpp"
#include "zuno/core/catalog/track_lookups.hpp"
#include "zuno/core/integration/tray/tray_state.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/events/emitters.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/store/favorites.hpp"

namespace zuno::core::integration {
namespace {

// The error with its causes, as the log line's `error`.
std::string like_error_text(const domain::AppError& error) {
    auto chain = error.source_chain_text();
    return chain.empty() ? error.message() : error.message() + ": " + chain;
}

}  // namespace

void set_current_track_like(const ipc::AppHandle& app) {
    namespace log = domain::log;
    const auto state = app.states().find<ipc::AppState>();
    if (!state || !state->catalog || !state->store) {
        return;
    }
    const auto snapshot = core::audio::engine_snapshot(state->engine.get());
    if (!snapshot.track_id || *snapshot.track_id <= 0) {
        return;
    }
    const std::array<std::int64_t, 1> ids{*snapshot.track_id};
    auto rows = catalog::load_track_rows(*state->catalog, ids);
    if (!rows) {
        log::debug(kIntegrationTarget, "Could not read the like of the current track",
                   {{"error", like_error_text(rows.error())}});
        return;
    }
    // A liked row gives false and an unliked one true. A track without a catalog row counts as not
    // liked, so it becomes liked.
    const bool liked = rows->empty() || !rows->front().liked;
    auto changed = store::set_favorites(*state->store, domain::FavoriteKindDto::Track, ids, liked);
    if (!changed) {
        log::debug(kIntegrationTarget, "Could not change the like of the current track",
                   {{"error", changed.error().display()}});
        return;
    }
    // Zero means the store changed nothing, so neither the event nor the tray refresh is sent.
    if (*changed == 0) {
        return;
    }
    ipc::events::emit_collections_changed(app, ipc::events::CollectionScope::Favorites);
    if (auto tray = tray::find_tray(app)) {
        tray->schedule_tray_track_refresh(ids.front());
    }
}

}  // namespace zuno::core::integration
