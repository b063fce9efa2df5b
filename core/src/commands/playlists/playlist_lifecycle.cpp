// playlist_delete, playlist_restore and playlist_duplicate. Delete and restore are one statement
// each; the copy is one transaction, read back after its commit. Each emits
// `collections:changed` (playlists) once after a change, and nothing after a failure.
#include "commands/playlists/playlists_command_state.hpp"
#include "zuno/core/commands/playlists/playlist_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/declarations/playlists.hpp"
#include "zuno/core/ipc/events/emitters.hpp"
#include "zuno/core/ipc/validate.hpp"
#include "zuno/core/playlists/playlists.hpp"
#include "zuno/core/playlists/playlists_state.hpp"
#include "zuno/domain/wire/io.hpp"
#include "zuno/store/playlist_items.hpp"

namespace zuno::core::ipc {
namespace {

// Delete and restore: one statement that changes the playlist or finds none to change.
template <class Change>
CommandResult change_deletion(CommandCall& call, std::int64_t id, Change change) {
    // The state is looked up after the caller has parsed the id, so for delete and restore a
    // malformed id is reported before missing state. playlist_duplicate does it the other way
    // round.
    auto playlists = playlists_state_of(call);
    if (!playlists) {
        return std::unexpected(std::move(playlists.error()));
    }
    if (auto valid = validate_id(id, "playlist id"); !valid) {
        return std::unexpected(std::move(valid.error()));
    }
    const auto& state = **playlists;
    // `change` must accept the store, the id and the time, and return an expected whose value
    // tests false when nothing was changed. Any new operation passed in has to keep that shape.
    auto changed = change(state.store, id, state.now_ms());
    if (!changed) {
        return std::unexpected(store::store_error_to_app_error(std::move(changed.error())));
    }
    // Finding nothing to change is not a store error, so it gets its own answer, and the event
    // below is not sent.
    if (!*changed) {
        return std::unexpected(playlists::playlist_not_found());
    }
    events::emit_collections_changed(call.app(), events::CollectionScope::Playlists);
    return json_null();
}

CommandResult playlist_delete(CommandCall& call) {
    auto id = call.arg(cmd::playlist_delete::id);
    if (!id) {
        return std::unexpected(std::move(id.error()));
    }
    // Delete and restore differ only in the store function handed over; checks, event and reply
    // are shared.
    return change_deletion(call, *id, &store::soft_delete_playlist);
}

CommandResult playlist_restore(CommandCall& call) {
    auto id = call.arg(cmd::playlist_restore::id);
    if (!id) {
        return std::unexpected(std::move(id.error()));
    }
    return change_deletion(call, *id, &store::restore_playlist);
}

CommandResult playlist_duplicate(CommandCall& call) {
    auto playlists = playlists_state_of(call);
    if (!playlists) {
        return std::unexpected(std::move(playlists.error()));
    }
    auto id = call.arg(cmd::playlist_duplicate::id);
    if (!id) {
        return std::unexpected(std::move(id.error()));
    }
    auto name = call.arg(cmd::playlist_duplicate::name);
    if (!name) {
        return std::unexpected(std::move(name.error()));
    }
    if (auto valid = validate_id(*id, "playlist id"); !valid) {
        return std::unexpected(std::move(valid.error()));
    }
    // The validated name is what gets stored; the raw argument is not used after this.
    auto clean_name = validate_playlist_name("playlist name", *name);
    if (!clean_name) {
        return std::unexpected(std::move(clean_name.error()));
    }
    const auto& state = **playlists;
    // The copy and its read-back use the same instant, so smart matching in the reply agrees with
    // the time given to the copy.
    const std::int64_t now_ms = state.now_ms();
    auto copied = store::duplicate_playlist(state.store, *id, *clean_name, now_ms);
    if (!copied) {
        return std::unexpected(store::store_error_to_app_error(std::move(copied.error())));
    }
    // Has to be tested before the lookup below, which treats every result other than a created
    // playlist as not found and would give the limit the wrong answer.
    if (std::holds_alternative<store::PlaylistLimitReached>(*copied)) {
        return std::unexpected(playlists::playlist_limit_reached());
    }
    const auto* made = std::get_if<store::PlaylistCreated>(&*copied);
    // With the limit ruled out, a result without a created playlist means that the source was not
    // there to copy.
    if (made == nullptr) {
        return std::unexpected(playlists::playlist_not_found());
    }
    // A failing read-back leaves the copy made; the answer is that read's error, with no event.
    auto found = playlists::find_playlist(state.store, made->id, [now_ms] { return now_ms; });
    if (!found) {
        return std::unexpected(std::move(found.error()));
    }
    events::emit_collections_changed(call.app(), events::CollectionScope::Playlists);
    // Replies with the new playlist itself, where delete and restore answer null, so the caller
    // learns the id of the copy.
    return JsonReply{domain::wire::write_json(*found)};
}

}  // namespace

void register_playlist_lifecycle_commands(IpcRouter& router) {
    // The names are the strings the router matches, so renaming a handler leaves them as they are.
    router.register_command("playlist_delete", &playlist_delete, BodyPool::Blocking);
    router.register_command("playlist_restore", &playlist_restore, BodyPool::Blocking);
    router.register_command("playlist_duplicate", &playlist_duplicate, BodyPool::Blocking);
}

}  // namespace zuno::core::ipc
