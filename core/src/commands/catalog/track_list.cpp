// tracks_page and tracks_ids: one window of the filtered, sorted track list, as display rows with
// the list's total, or as ids. Both check the filter and the window before any database work and
// build their statements from the same store pieces, so the ids are those of the rows.
#include "commands/catalog/browse_bodies.hpp"
#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/core/catalog/track_lookups.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/declarations/catalog.hpp"
#include "zuno/core/ipc/validate.hpp"
#include "zuno/domain/track_page.hpp"
#include "zuno/store/track_query.hpp"

namespace zuno::core::catalog {

namespace {

// The state and the checked request, or the failure that ends the call. `tracks_page` and
// `tracks_ids` declare the same argument.
static_assert(
    std::same_as<decltype(ipc::cmd::tracks_page::args), decltype(ipc::cmd::tracks_ids::args)>);
using TrackRequestArg = decltype(ipc::cmd::tracks_page::args);

std::expected<std::pair<std::shared_ptr<ipc::AppState>, domain::TrackPageArgs>, ipc::CommandFailure>
checked_track_request(ipc::CommandCall& call, const TrackRequestArg& request_arg,
                      std::int64_t max_limit) {
    auto state = call.state<ipc::AppState>();
    if (!state) {
        return std::unexpected(std::move(state.error()));
    }
    auto args = call.arg(request_arg);
    if (!args) {
        return std::unexpected(std::move(args.error()));
    }
    if (auto checked = ipc::validate_track_page_args(*args, max_limit); !checked) {
        return std::unexpected(ipc::CommandFailure(std::move(checked.error())));
    }
    return std::pair{std::move(*state), std::move(*args)};
}

}  // namespace

ipc::CommandResult tracks_page(ipc::CommandCall& call) {
    auto request = checked_track_request(call, ipc::cmd::tracks_page::args, ipc::kMaxPageLimit);
    if (!request) {
        return std::unexpected(std::move(request.error()));
    }
    auto& [state, args] = *request;
    auto page = store::query_track_page(state->catalog->store, args);
    if (!page) {
        return std::unexpected(store::store_error_to_app_error(std::move(page.error())));
    }
    domain::TrackPageDto dto;
    dto.rows.reserve(page->rows.size());
    for (auto& row : page->rows) {
        dto.rows.push_back(to_track_row_dtos(std::move(row)));
    }
    dto.total = page->total;
    return ipc::JsonReply{domain::wire::write_json(dto)};
}

ipc::CommandResult tracks_ids(ipc::CommandCall& call) {
    auto request = checked_track_request(call, ipc::cmd::tracks_ids::args, ipc::kMaxIdsLimit);
    if (!request) {
        return std::unexpected(std::move(request.error()));
    }
    auto& [state, args] = *request;
    auto ids = store::query_track_ids(state->catalog->store, args);
    if (!ids) {
        return std::unexpected(store::store_error_to_app_error(std::move(ids.error())));
    }
    return ipc::JsonReply{domain::wire::write_json(*ids)};
}

}  // namespace zuno::core::catalog
