// tracks_by_ids: the list rows of the caller's ids in the caller's order. Library ids (above 0)
// come from one query; negative ids are files opened from outside the library, copied from the
// registry after the query, one lock per id. Ids that name nothing are left out.
#include <unordered_map>

#include "commands/catalog/browse_bodies.hpp"
#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/core/catalog/track_lookups.hpp"
#include "zuno/core/external/external_file_registry.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/declarations/catalog.hpp"
#include "zuno/core/ipc/validate.hpp"
#include "zuno/domain/track_page.hpp"

namespace zuno::core::catalog {

namespace {

constexpr std::size_t kMaxTracksByIds = 500;

}  // namespace

ipc::CommandResult tracks_by_ids(ipc::CommandCall& call) {
    auto state = call.state<ipc::AppState>();
    if (!state) {
        return std::unexpected(std::move(state.error()));
    }
    auto ids = call.arg(ipc::cmd::tracks_by_ids::ids);
    if (!ids) {
        return std::unexpected(std::move(ids.error()));
    }
    // The bound counts the list as given, and comes before the zero check.
    if (ids->size() > kMaxTracksByIds) {
        return std::unexpected(ipc::CommandFailure(ipc::invalid_argument("too many track ids")));
    }
    if (std::ranges::find(*ids, 0) != ids->end()) {
        return std::unexpected(ipc::CommandFailure(ipc::invalid_argument("track id")));
    }
    std::vector<std::int64_t> library_ids;
    library_ids.reserve(ids->size());
    for (const auto id : *ids) {
        if (id > 0) {
            library_ids.push_back(id);
        }
    }
    auto loaded = load_track_rows(*(*state)->catalog, library_ids);
    if (!loaded) {
        return std::unexpected(ipc::CommandFailure(std::move(loaded.error())));
    }
    std::unordered_map<std::int64_t, domain::TrackRowDto> by_id;
    by_id.reserve(loaded->size());
    for (auto& row : *loaded) {
        const auto id = row.id;
        by_id.insert_or_assign(id, std::move(row));
    }
    const auto& registry = (*state)->external_files;
    std::vector<domain::TrackRowDto> rows;
    rows.reserve(ids->size());
    for (const auto id : *ids) {
        if (id > 0) {
            if (auto it = by_id.find(id); it != by_id.end()) {
                rows.push_back(it->second);
            }
        } else if (registry) {
            if (auto row = registry->find_row(id)) {
                rows.push_back(std::move(*row));
            }
        }
    }
    return ipc::JsonReply{domain::wire::write_json(rows)};
}

}  // namespace zuno::core::catalog
