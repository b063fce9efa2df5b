// playlist_list, playlist_get, playlist_create, playlist_rename and playlist_set_description.
// Each checks its arguments in order before any database work, reads the clock once, and emits
// `collections:changed` (playlists) only after a change has been written.
#include "zuno/core/ipc/declarations/playlists.hpp"
#include "commands/playlists/playlists_command_state.hpp"
#include "zuno/core/commands/playlists/playlist_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/events/emitters.hpp"
#include "zuno/core/ipc/validate.hpp"
#include "zuno/core/playlists/playlists.hpp"
#include "zuno/core/playlists/playlists_state.hpp"
#include "zuno/domain/wire/io.hpp"

namespace zuno::core::ipc {
namespace {

// Lists, reads, creates, renames and describes playlists, and registers the whole family of
// playlist commands with the router. Handlers take the playlists state first, then parse all
// arguments, then validate them, so a bad call ends before the store is touched. The two reads go
// through the playlists helpers with a pinned clock, while the three writes call the store
// directly and map its errors to application errors. Writes send the change event as their last
// step before replying. Creating answers with the new playlist; renaming and describing answer
// null.
CommandResult playlist_list(CommandCall& call) {
    auto playlists = playlists_state_of(call);
    if (!playlists) {
        return std::unexpected(std::move(playlists.error()));
    }
    // The pinned clock gives every smart playlist in the list the same instant to match against;
    // the state's `summaries` are handed along with the store.
    auto listed = playlists::list_playlists((*playlists)->store, pinned_smart_clock(**playlists),
                                            (*playlists)->summaries);
    if (!listed) {
        return std::unexpected(std::move(listed.error()));
    }
    return JsonReply{domain::wire::write_json(*listed)};
}

CommandResult playlist_get(CommandCall& call) {
    auto playlists = playlists_state_of(call);
    if (!playlists) {
        return std::unexpected(std::move(playlists.error()));
    }
    auto id = call.arg(cmd::playlist_get::id);
    if (!id) {
        return std::unexpected(std::move(id.error()));
    }
    if (auto valid = validate_id(*id, "playlist id"); !valid) {
        return std::unexpected(std::move(valid.error()));
    }
    auto found =
        playlists::find_playlist((*playlists)->store, *id, pinned_smart_clock(**playlists));
    // The helper's error is passed on as it is, with no store error mapping, and it covers a
    // failed read as well as an id that is not found.
    if (!found) {
        return std::unexpected(std::move(found.error()));
    }
    return JsonReply{domain::wire::write_json(*found)};
}

CommandResult playlist_create(CommandCall& call) {
    auto playlists = playlists_state_of(call);
    if (!playlists) {
        return std::unexpected(std::move(playlists.error()));
    }
    auto name = call.arg(cmd::playlist_create::name);
    if (!name) {
        return std::unexpected(std::move(name.error()));
    }
    auto description = call.arg(cmd::playlist_create::description);
    if (!description) {
        return std::unexpected(std::move(description.error()));
    }
    auto track_ids = call.arg(cmd::playlist_create::track_ids);
    if (!track_ids) {
        return std::unexpected(std::move(track_ids.error()));
    }
    // Checks run in argument order: name, description, then track ids. A call with a blank name
    // and too many ids is answered for the name, if the blank name is refused.
    auto clean_name = validate_playlist_name("playlist name", *name);
    if (!clean_name) {
        return std::unexpected(std::move(clean_name.error()));
    }
    auto clean_description = playlists::normalize_description(*description);
    if (!clean_description) {
        return std::unexpected(std::move(clean_description.error()));
    }
    // There is no playlist id to check yet, so only the list is validated here.
    if (auto valid = validate_collection_ids(*track_ids); !valid) {
        return std::unexpected(std::move(valid.error()));
    }
    const auto& state = **playlists;
    const std::int64_t now_ms = state.now_ms();
    // The cleaned name and description are stored, not the caller's text, so the reply may differ
    // from what was sent.
    auto created =
        store::create_playlist(state.store, *clean_name, *clean_description, *track_ids, now_ms);
    if (!created) {
        return std::unexpected(store::store_error_to_app_error(std::move(created.error())));
    }
    // Not const, because the row inside may be moved out below. The pointer refers into `created`,
    // which must stay alive until then.
    auto* made = std::get_if<store::PlaylistCreated>(&*created);
    // Unlike a copy, a new playlist has no source that could be missing, so a result without a
    // created playlist is answered as the limit being reached.
    if (made == nullptr) {
        return std::unexpected(playlists::playlist_limit_reached());
    }
    // The row the store read back after its commit; without it, read here. A failing read-back
    // leaves the playlist created; the answer is that read's error.
    auto found = made->row
                     ? std::expected<domain::PlaylistDto, domain::AppError>(
                           playlists::playlist_row_to_dto(std::move(*made->row)))
                     : playlists::find_playlist(state.store, made->id, [now_ms] { return now_ms; });
    // Only the read-back can fail here; a row supplied by the store converts straight to a value.
    if (!found) {
        return std::unexpected(std::move(found.error()));
    }
    events::emit_collections_changed(call.app(), events::CollectionScope::Playlists);
    return JsonReply{domain::wire::write_json(*found)};
}

CommandResult playlist_rename(CommandCall& call) {
    auto playlists = playlists_state_of(call);
    if (!playlists) {
        return std::unexpected(std::move(playlists.error()));
    }
    auto id = call.arg(cmd::playlist_rename::id);
    if (!id) {
        return std::unexpected(std::move(id.error()));
    }
    auto name = call.arg(cmd::playlist_rename::name);
    if (!name) {
        return std::unexpected(std::move(name.error()));
    }
    if (auto valid = validate_id(*id, "playlist id"); !valid) {
        return std::unexpected(std::move(valid.error()));
    }
    auto clean_name = validate_playlist_name("playlist name", *name);
    if (!clean_name) {
        return std::unexpected(std::move(clean_name.error()));
    }
    const auto& state = **playlists;
    // The clock is read only once the id and the name have passed, and its value goes to the store
    // with the change.
    auto renamed = store::rename_playlist(state.store, *id, *clean_name, state.now_ms());
    if (!renamed) {
        return std::unexpected(store::store_error_to_app_error(std::move(renamed.error())));
    }
    // The store call succeeded but matched no playlist. Without this test the caller would get a
    // null success and listeners an event for a change that did not happen.
    if (!*renamed) {
        return std::unexpected(playlists::playlist_not_found());
    }
    events::emit_collections_changed(call.app(), events::CollectionScope::Playlists);
    return json_null();
}

CommandResult playlist_set_description(CommandCall& call) {
    auto playlists = playlists_state_of(call);
    if (!playlists) {
        return std::unexpected(std::move(playlists.error()));
    }
    auto id = call.arg(cmd::playlist_set_description::id);
    if (!id) {
        return std::unexpected(std::move(id.error()));
    }
    auto description = call.arg(cmd::playlist_set_description::description);
    if (!description) {
        return std::unexpected(std::move(description.error()));
    }
    if (auto valid = validate_id(*id, "playlist id"); !valid) {
        return std::unexpected(std::move(valid.error()));
    }
    // Uses the same normalising as playlist_create, so a description is held to the same rules
    // whether it is set at creation or later.
    auto clean = playlists::normalize_description(*description);
    if (!clean) {
        return std::unexpected(std::move(clean.error()));
    }
    const auto& state = **playlists;
    auto described = store::set_playlist_description(state.store, *id, *clean, state.now_ms());
    if (!described) {
        return std::unexpected(store::store_error_to_app_error(std::move(described.error())));
    }
    // Told apart from a store error above: the statement ran, but there was no playlist to
    // describe.
    if (!*described) {
        return std::unexpected(playlists::playlist_not_found());
    }
    events::emit_collections_changed(call.app(), events::CollectionScope::Playlists);
    return json_null();
}

}  // namespace

// The single entry point for playlist commands: one call registers the five handlers above and
// then the item, lifecycle and folder groups.
void register_playlist_commands(IpcRouter& router) {
    router.register_command("playlist_list", &playlist_list, BodyPool::Blocking);
    router.register_command("playlist_get", &playlist_get, BodyPool::Blocking);
    router.register_command("playlist_create", &playlist_create, BodyPool::Blocking);
    router.register_command("playlist_rename", &playlist_rename, BodyPool::Blocking);
    router.register_command("playlist_set_description", &playlist_set_description,
                            BodyPool::Blocking);
    // These groups have their own registration functions, and this is where they are joined in;
    // dropping a call would leave the commands of that group unregistered by this function.
    register_playlist_item_commands(router);
    register_playlist_lifecycle_commands(router);
    register_playlist_folder_commands(router);
}

}  // namespace zuno::core::ipc
