// root_add and root_remove.
#include <memory>
#include <utility>

#include "commands/library/folder_pick_reply.hpp"
#include "commands/library/removed_library_folder.hpp"
#include "zuno/core/commands/library/library_root_commands.hpp"
#include "zuno/core/dialogs/dialog_service.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/declarations/library_roots.hpp"
#include "zuno/core/ipc/events/emitters.hpp"
#include "zuno/core/library/library_roots.hpp"
#include "zuno/core/librarysync/library_syncer.hpp"
#include "zuno/core/librarysync/sync_triggers.hpp"
#include "zuno/domain/wire/io.hpp"
#include "zuno/store/library_roots.hpp"
#include "zuno/store/store_error.hpp"

namespace zuno::core::ipc {
namespace {

// On the blocking pool: the chosen entry registered as a root.
CommandResult add_chosen_folder(const AppState& state, const AppHandle& app,
                                const dialogs::DialogEntry& entry) {
    auto path = dialogs::dialog_path_result(entry, "Failed to process selected folder path");
    if (!path) {
        return std::unexpected(std::move(path.error()));
    }
    auto root = library::register_library_root(*state.store, *state.library_sync, *path);
    if (!root) {
        return std::unexpected(std::move(root.error()));
    }
    events::emit_library_changed(app);
    return json_value(domain::wire::to_json(*root));
}

CommandResult root_add(CommandCall& call) {
    return reply_with_picked_folder(call, "dialogs.add_music_folder", add_chosen_folder);
}

CommandResult root_remove(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    auto id = call.arg(cmd::root_remove::id);
    if (!id) {
        return std::unexpected(id.error());
    }
    const auto& store = *(*state)->store;
    auto root = library::load_library_root(store, *id);
    if (!root) {
        return std::unexpected(std::move(root.error()));
    }
    // The saved library folder goes first: a start after this never registers it again, and a
    // settings write that fails leaves the root as it was.
    if (const auto& settings = (*state)->settings) {
        if (auto forgotten = forget_removed_library_folder(*settings, root->path); !forgotten) {
            return std::unexpected(std::move(forgotten.error()));
        }
    }
    // The flag, the status and the tracks' mark in one transaction, then the service stops: a
    // failure leaves the root as it was, syncing as before.
    auto removed = store::remove_library_root(store, *id);
    if (!removed) {
        return std::unexpected(store::store_error_to_app_error(std::move(removed.error())));
    }
    if (!*removed) {
        return std::unexpected(
            store::library_path_error_to_app_error(store::LibraryPathError::root_not_found()));
    }
    librarysync::stop_root_sync(*(*state)->library_sync, *id);
    events::emit_library_changed(call.app());
    return json_null();
}

}  // namespace

void register_root_add_remove_commands(IpcRouter& router) {
    router.register_command("root_add", &root_add);
    router.register_command("root_remove", &root_remove, BodyPool::Blocking);
}

}  // namespace zuno::core::ipc
