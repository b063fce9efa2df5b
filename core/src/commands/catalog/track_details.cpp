// track_details: everything the inspector shows of one library track, from three reads made one
// after the other; the first failure ends the call.
#include "zuno/core/catalog/track_details.hpp"
#include "commands/catalog/browse_bodies.hpp"
#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/declarations/catalog.hpp"
#include "zuno/core/ipc/validate.hpp"

namespace zuno::core::catalog {

ipc::CommandResult track_details(ipc::CommandCall& call) {
    auto state = call.state<ipc::AppState>();
    if (!state) {
        return std::unexpected(std::move(state.error()));
    }
    auto id = call.arg(ipc::cmd::track_details::track_id);
    if (!id) {
        return std::unexpected(std::move(id.error()));
    }
    // Files opened from outside the library (negative ids) have no details.
    if (auto checked = ipc::validate_id(*id, "track id"); !checked) {
        return std::unexpected(ipc::CommandFailure(std::move(checked.error())));
    }
    const auto& store = (*state)->catalog->store;
    auto row = store::find_track_details(store, *id);
    if (!row) {
        return std::unexpected(store::store_error_to_app_error(std::move(row.error())));
    }
    if (!*row) {
        return std::unexpected(ipc::CommandFailure(domain::AppError(
            "TRACK_NOT_FOUND", domain::Severity::Warning, "This track no longer exists")));
    }
    auto stats = store::load_track_play_stats(store, *id);
    if (!stats) {
        return std::unexpected(store::store_error_to_app_error(std::move(stats.error())));
    }
    auto sources = store::track_lyrics_sources(store, *id);
    if (!sources) {
        return std::unexpected(store::store_error_to_app_error(std::move(sources.error())));
    }
    return ipc::JsonReply{domain::wire::write_json(
        build_track_details(std::move(**row), *stats, std::move(*sources)))};
}

}  // namespace zuno::core::catalog
