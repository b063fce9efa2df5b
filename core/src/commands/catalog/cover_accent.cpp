// cover_accent: the two stored accent colours of a cover for the dynamic artwork accent, or null
// when the cover is unknown or either colour is missing.
#include "zuno/store/cover_accent.hpp"
#include "commands/catalog/browse_bodies.hpp"
#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/declarations/catalog.hpp"
#include "zuno/core/ipc/validate.hpp"
#include "zuno/domain/cover_hash.hpp"

namespace zuno::core::catalog {

namespace {

constexpr std::string_view kStoredCoverSuffix = ".jpg";

// 32 lower-case hex digits and ".jpg": the name under which covers are stored.
bool is_stored_cover_name(std::string_view name) {
    return name.ends_with(kStoredCoverSuffix) &&
           domain::is_cover_hash(name.substr(0, name.size() - kStoredCoverSuffix.size()));
}

}  // namespace

ipc::CommandResult cover_accent(ipc::CommandCall& call) {
    auto state = call.state<ipc::AppState>();
    if (!state) {
        return std::unexpected(std::move(state.error()));
    }
    auto hash = call.arg(ipc::cmd::cover_accent::cover_hash);
    if (!hash) {
        return std::unexpected(std::move(hash.error()));
    }
    if (!is_stored_cover_name(*hash)) {
        return std::unexpected(ipc::CommandFailure(ipc::invalid_argument("cover hash")));
    }
    // The whole name is the key, ".jpg" included.
    auto accent = store::find_cover_accent((*state)->catalog->store, *hash);
    if (!accent) {
        return std::unexpected(store::store_error_to_app_error(std::move(accent.error())));
    }
    return ipc::JsonReply{domain::wire::write_json(*accent)};
}

}  // namespace zuno::core::catalog
