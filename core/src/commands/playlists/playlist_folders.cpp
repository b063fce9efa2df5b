// playlist_folder_list, playlist_folder_create, playlist_folder_rename,
// playlist_folder_set_collapsed, playlist_folder_move and playlist_folder_delete, and the order of
// playlists in the sidebar: playlist_set_pinned and playlist_move. Each checks its arguments in
// order before any database work, runs every statement on the writer, and emits
// `collections:changed` (playlists) once after a committed change and never after a failure.
#include <algorithm>

#include "commands/playlists/playlists_command_state.hpp"
#include "zuno/core/commands/playlists/playlist_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/declarations/playlist_folders.hpp"
#include "zuno/core/ipc/events/emitters.hpp"
#include "zuno/core/ipc/validate.hpp"
#include "zuno/core/playlists/playlist_folders.hpp"
#include "zuno/core/playlists/playlists.hpp"
#include "zuno/core/playlists/playlists_state.hpp"
#include "zuno/domain/wire/io.hpp"

namespace zuno::core::ipc {
namespace {

// Labels handed to the validators to name the refused argument. The folder commands and
// playlist_move's folder id share them; playlist ids use a label of their own.
constexpr std::string_view kFolderIdLabel = "folder id";
constexpr std::string_view kFolderNameLabel = "folder name";

// An optional id given to a command: none passes, a present one must be 1 or more.
std::expected<void, domain::AppError> validate_optional_id(const std::optional<std::int64_t>& id,
                                                           std::string_view label) {
    if (!id) {
        return {};
    }
    return validate_id(*id, label);
}

// The reply of a committed change.
CommandResult changed(CommandCall& call) {
    // Reached only after the statement has succeeded. playlist_folder_create does not come through
    // here, because it replies with the new folder instead of null.
    events::emit_collections_changed(call.app(), events::CollectionScope::Playlists);
    return json_null();
}

// A single-statement change that finds its row or answers `not_found`.
CommandResult one_row_change(CommandCall& call, std::expected<bool, store::StoreError> done,
                             domain::AppError (*not_found)()) {
    // The statement has already run by now, since callers pass its result as the argument. An
    // error and a false both leave without an event; only true reaches `changed`.
    if (!done) {
        return std::unexpected(store::store_error_to_app_error(std::move(done.error())));
    }
    if (!*done) {
        // The builder is passed as a function so that the error is made only when needed, and so
        // that folder and playlist commands can share this helper with their own codes.
        return std::unexpected(not_found());
    }
    return changed(call);
}

// A move's answer turned into the reply.
CommandResult move_reply(CommandCall& call,
                         std::expected<store::MoveOutcome, store::StoreError> done,
                         domain::AppError (*not_found)()) {
    if (!done) {
        return std::unexpected(store::store_error_to_app_error(std::move(done.error())));
    }
    // Outcomes that move_outcome_to_result refuses become errors and send no event. It needs
    // `not_found` because the store's NotFound does not say whether a folder or a playlist was
    // meant.
    if (auto result = playlists::move_outcome_to_result(*done, not_found); !result) {
        return std::unexpected(std::move(result.error()));
    }
    return changed(call);
}

// A plain read that sends no event. Folders keep the order list_folders returns them in, and
// having none is a success with an empty list.
CommandResult playlist_folder_list(CommandCall& call) {
    auto playlists = playlists_state_of(call);
    if (!playlists) {
        return std::unexpected(std::move(playlists.error()));
    }
    auto rows = store::list_folders((*playlists)->store);
    if (!rows) {
        return std::unexpected(store::store_error_to_app_error(std::move(rows.error())));
    }
    std::vector<domain::PlaylistFolderDto> folders;
    folders.reserve(rows->size());
    // The rows are moved into the reply objects, so `rows` must not be read after this loop.
    for (auto& row : *rows) {
        folders.push_back(playlists::folder_row_to_dto(std::move(row)));
    }
    return JsonReply{domain::wire::write_json(folders)};
}

// Validates, creates, then reads the folder back so that the reply has the same form as an entry
// of playlist_folder_list.
CommandResult playlist_folder_create(CommandCall& call) {
    auto playlists = playlists_state_of(call);
    if (!playlists) {
        return std::unexpected(std::move(playlists.error()));
    }
    auto name = call.arg(cmd::playlist_folder_create::name);
    if (!name) {
        return std::unexpected(std::move(name.error()));
    }
    // Both arguments are decoded before either is validated, so a parent id of the wrong type is
    // reported ahead of an unacceptable name.
    auto parent_id = call.arg(cmd::playlist_folder_create::parent_id);
    if (!parent_id) {
        return std::unexpected(std::move(parent_id.error()));
    }
    auto clean_name = validate_playlist_name(kFolderNameLabel, *name);
    if (!clean_name) {
        return std::unexpected(std::move(clean_name.error()));
    }
    if (auto valid = validate_optional_id(*parent_id, kFolderIdLabel); !valid) {
        return std::unexpected(std::move(valid.error()));
    }
    const auto& store = (*playlists)->store;
    // Stores the cleaned name that validation returned, not the raw argument.
    auto created = store::PlaylistFoldersRepo(store).create(*clean_name, *parent_id);
    if (!created) {
        return std::unexpected(store::store_error_to_app_error(std::move(created.error())));
    }
    // A refusal is a successful call that created nothing, and is separate from a store error.
    // Each listed case returns, so the code below runs with a FolderCreated; std::get would throw
    // on anything else. A refusal added to the enum needs its own case here.
    if (const auto* refused = std::get_if<store::FolderCreateRefusal>(&*created)) {
        switch (*refused) {
            case store::FolderCreateRefusal::LimitReached:
                return std::unexpected(playlists::folder_limit_reached());
            case store::FolderCreateRefusal::ParentNotFound:
                return std::unexpected(playlists::folder_not_found());
            case store::FolderCreateRefusal::TooDeep:
                return std::unexpected(playlists::folder_too_deep());
        }
    }
    const auto id = std::get<store::FolderCreated>(*created).id;
    // Read after the commit: a failing read, or a delete in the meantime, leaves the folder
    // created and answers the error.
    auto rows = store::list_folders(store);
    if (!rows) {
        return std::unexpected(store::store_error_to_app_error(std::move(rows.error())));
    }
    // Searches the full folder list for the new id. For id 12 it finds the row whose `id` field is
    // 12, or the end if that folder has gone since.
    const auto row = std::ranges::find(*rows, id, &store::FolderRow::id);
    if (row == rows->end()) {
        return std::unexpected(playlists::folder_not_found());
    }
    const auto folder = playlists::folder_row_to_dto(std::move(*row));
    // Sent directly, since `changed` would answer null and this reply carries the folder.
    events::emit_collections_changed(call.app(), events::CollectionScope::Playlists);
    return JsonReply{domain::wire::write_json(folder)};
}

// Decodes both arguments, then validates the id before the name, so with both bad the id is the
// one reported. An id of 1 or more that matches no folder gets past validation and is answered by
// one_row_change as folder_not_found.
CommandResult playlist_folder_rename(CommandCall& call) {
    auto playlists = playlists_state_of(call);
    if (!playlists) {
        return std::unexpected(std::move(playlists.error()));
    }
    auto id = call.arg(cmd::playlist_folder_rename::id);
    if (!id) {
        return std::unexpected(std::move(id.error()));
    }
    auto name = call.arg(cmd::playlist_folder_rename::name);
    if (!name) {
        return std::unexpected(std::move(name.error()));
    }
    if (auto valid = validate_id(*id, kFolderIdLabel); !valid) {
        return std::unexpected(std::move(valid.error()));
    }
    auto clean_name = validate_playlist_name(kFolderNameLabel, *name);
    if (!clean_name) {
        return std::unexpected(std::move(clean_name.error()));
    }
    // The cleaned name is what gets stored, the same rule as in playlist_folder_create.
    return one_row_change(call,
                          store::PlaylistFoldersRepo((*playlists)->store).rename(*id, *clean_name),
                          &playlists::folder_not_found);
}

// Saves a folder's collapsed state in the database. It counts as a change like any other here, so
// a success sends the playlists event.
CommandResult playlist_folder_set_collapsed(CommandCall& call) {
    auto playlists = playlists_state_of(call);
    if (!playlists) {
        return std::unexpected(std::move(playlists.error()));
    }
    auto id = call.arg(cmd::playlist_folder_set_collapsed::id);
    if (!id) {
        return std::unexpected(std::move(id.error()));
    }
    auto collapsed = call.arg(cmd::playlist_folder_set_collapsed::collapsed);
    if (!collapsed) {
        return std::unexpected(std::move(collapsed.error()));
    }
    if (auto valid = validate_id(*id, kFolderIdLabel); !valid) {
        return std::unexpected(std::move(valid.error()));
    }
    return one_row_change(
        call, store::PlaylistFoldersRepo((*playlists)->store).set_collapsed(*id, *collapsed),
        &playlists::folder_not_found);
}

// Answers null whether or not the folder held anything; a false from delete_folder becomes
// folder_not_found, so deleting the same id twice fails the second time.
CommandResult playlist_folder_delete(CommandCall& call) {
    auto playlists = playlists_state_of(call);
    if (!playlists) {
        return std::unexpected(std::move(playlists.error()));
    }
    auto id = call.arg(cmd::playlist_folder_delete::id);
    if (!id) {
        return std::unexpected(std::move(id.error()));
    }
    if (auto valid = validate_id(*id, kFolderIdLabel); !valid) {
        return std::unexpected(std::move(valid.error()));
    }
    return one_row_change(call, store::PlaylistFoldersRepo((*playlists)->store).delete_folder(*id),
                          &playlists::folder_not_found);
}

// Takes a folder id, an optional parent and an index. The ids are validated here, while the index
// goes to the store as decoded. No parent passes validation, but a parent of 0 is refused before
// the database is touched.
CommandResult playlist_folder_move(CommandCall& call) {
    auto playlists = playlists_state_of(call);
    if (!playlists) {
        return std::unexpected(std::move(playlists.error()));
    }
    auto id = call.arg(cmd::playlist_folder_move::id);
    if (!id) {
        return std::unexpected(std::move(id.error()));
    }
    auto parent_id = call.arg(cmd::playlist_folder_move::parent_id);
    if (!parent_id) {
        return std::unexpected(std::move(parent_id.error()));
    }
    auto index = call.arg(cmd::playlist_folder_move::index);
    if (!index) {
        return std::unexpected(std::move(index.error()));
    }
    if (auto valid = validate_id(*id, kFolderIdLabel); !valid) {
        return std::unexpected(std::move(valid.error()));
    }
    if (auto valid = validate_optional_id(*parent_id, kFolderIdLabel); !valid) {
        return std::unexpected(std::move(valid.error()));
    }
    // Both ids name folders, so a single not-found answer fits whichever is missing. playlist_move
    // has to tell a folder from a playlist and so does more work.
    return move_reply(
        call, store::PlaylistFoldersRepo((*playlists)->store).move_folder(*id, *parent_id, *index),
        &playlists::folder_not_found);
}

// Acts on a playlist although it goes through the folders repo, so it uses the playlist label and
// the playlist's not-found error.
CommandResult playlist_set_pinned(CommandCall& call) {
    auto playlists = playlists_state_of(call);
    if (!playlists) {
        return std::unexpected(std::move(playlists.error()));
    }
    auto id = call.arg(cmd::playlist_set_pinned::id);
    if (!id) {
        return std::unexpected(std::move(id.error()));
    }
    auto pinned = call.arg(cmd::playlist_set_pinned::pinned);
    if (!pinned) {
        return std::unexpected(std::move(pinned.error()));
    }
    if (auto valid = validate_id(*id, "playlist id"); !valid) {
        return std::unexpected(std::move(valid.error()));
    }
    return one_row_change(call,
                          store::PlaylistFoldersRepo((*playlists)->store).set_pinned(*id, *pinned),
                          &playlists::playlist_not_found);
}

// Moves a playlist to an index, in a folder when one is given. Its extra step sorts out a
// NotFound, which may mean the playlist or the folder; everything else goes through move_reply.
CommandResult playlist_move(CommandCall& call) {
    auto playlists = playlists_state_of(call);
    if (!playlists) {
        return std::unexpected(std::move(playlists.error()));
    }
    auto id = call.arg(cmd::playlist_move::id);
    if (!id) {
        return std::unexpected(std::move(id.error()));
    }
    auto folder_id = call.arg(cmd::playlist_move::folder_id);
    if (!folder_id) {
        return std::unexpected(std::move(folder_id.error()));
    }
    auto index = call.arg(cmd::playlist_move::index);
    if (!index) {
        return std::unexpected(std::move(index.error()));
    }
    if (auto valid = validate_id(*id, "playlist id"); !valid) {
        return std::unexpected(std::move(valid.error()));
    }
    if (auto valid = validate_optional_id(*folder_id, kFolderIdLabel); !valid) {
        return std::unexpected(std::move(valid.error()));
    }
    const auto& store = (*playlists)->store;
    auto moved = store::PlaylistFoldersRepo(store).move_playlist(*id, *folder_id, *index);
    // Asked only when a folder was given, because without one the playlist alone can be missing
    // and move_reply already answers that.
    if (moved && *moved == store::MoveOutcome::NotFound && *folder_id) {
        // Which one is missing, read after the move's transaction ended: it only picks the code
        // (a missing folder wins when both are).
        auto folders = store::list_folders(store);
        if (!folders) {
            return std::unexpected(store::store_error_to_app_error(std::move(folders.error())));
        }
        // The double star opens the decoded argument and then the optional inside it; the
        // condition above has checked that a value is there. Moving missing playlist 5 into
        // existing folder 3 gives true and playlist_not_found, while a missing folder 3 gives
        // false and folder_not_found.
        const bool folder_there =
            std::ranges::find(*folders, **folder_id, &store::FolderRow::id) != folders->end();
        // Returns without going through `changed`, so no event is sent for a move that did not
        // happen.
        return std::unexpected(folder_there ? playlists::playlist_not_found()
                                            : playlists::folder_not_found());
    }
    return move_reply(call, std::move(moved), &playlists::playlist_not_found);
}

}  // namespace

// All eight commands use the database, so all are registered for the blocking pool. They need no
// shared object, since the store is reached through the call's own state.
void register_playlist_folder_commands(IpcRouter& router) {
    router.register_command("playlist_folder_list", &playlist_folder_list, BodyPool::Blocking);
    router.register_command("playlist_folder_create", &playlist_folder_create, BodyPool::Blocking);
    router.register_command("playlist_folder_rename", &playlist_folder_rename, BodyPool::Blocking);
    router.register_command("playlist_folder_set_collapsed", &playlist_folder_set_collapsed,
                            BodyPool::Blocking);
    router.register_command("playlist_folder_move", &playlist_folder_move, BodyPool::Blocking);
    router.register_command("playlist_folder_delete", &playlist_folder_delete, BodyPool::Blocking);
    router.register_command("playlist_set_pinned", &playlist_set_pinned, BodyPool::Blocking);
    router.register_command("playlist_move", &playlist_move, BodyPool::Blocking);
}

}  // namespace zuno::core::ipc
