// root_add and root_remove.
#include <memory>
#include <utility>

#include "zuno/core/dialogs/dialog_service.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/events/emitters.hpp"
#include "zuno/core/ipc/library_root_commands.hpp"
#include "zuno/core/library/library_roots.hpp"
#include "zuno/core/librarysync/library_syncer.hpp"
#include "zuno/core/librarysync/sync_triggers.hpp"
#include "zuno/core/locale/locale.hpp"
#include "zuno/core/settings/settings_language.hpp"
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
    // Sent after registration has succeeded and before the reply, so a failed attempt announces no
    // change.
    events::emit_library_changed(app);
    return json_value(domain::wire::to_json(*root));
}

// Posts the folder picker and returns at once; the picker's answer finishes the call. A
// cancelled picker, or an answer that never comes, answers null.
CommandResult root_add(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    auto dialog_service = call.state<dialogs::DialogService>("dialogs");
    if (!dialog_service) {
        return std::unexpected(dialog_service.error());
    }
    // The dialog title is looked up on each call from the language in the settings, so a language
    // change shows the next time the picker opens.
    const auto& table = locale::current_locale_table(SettingsLanguage(*(*state)->settings));
    dialogs::FolderDialogRequest request{
        std::string(locale::locale_text_or_english(table, "dialogs.add_music_folder"))};
    // Deferral comes after the steps that can fail. Up to here an error can simply be returned;
    // from here on the router ignores the return value, and an error has to go through `reply`.
    auto reply = call.defer();
    (*dialog_service)
        ->pick_folder(std::move(request),
                      [reply, app_state = *state, app = call.app()](dialogs::DialogAnswer answer) {
                          // The callback holds its own copy of the reply. If it is destroyed
                          // without being called, the last copy goes with it and the reply's
                          // destructor answers null.
                          if (!answer) {
                              reply.answer(json_null());
                              return;
                          }
                          // Registering makes file-system and store calls: never on the dialog's
                          // thread.
                          app_state->library_sync->runtime->blocking().post(
                              [reply, app_state, app, entry = std::move(*answer)] {
                                  // Success and failure both leave through this one answer, so a
                                  // folder that cannot be registered rejects the original call.
                                  reply.answer(add_chosen_folder(*app_state, app, entry));
                              });
                      });
    return json_null();  // not sent: the reply is deferred
}

// Removes a root by marking it, not by deleting its row: it ends up disabled, with the removed
// status and offline. The page is told after the three writes have succeeded.
CommandResult root_remove(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    auto id = call.arg<std::int64_t>("id");
    if (!id) {
        return std::unexpected(id.error());
    }
    const auto& store = *(*state)->store;
    // The loaded root itself is not used. Its failure matters: it ends the call before any sync is
    // stopped or anything is written for that id.
    if (auto root = library::load_library_root(store, *id); !root) {
        return std::unexpected(std::move(root.error()));
    }
    // Comes before the writes, so the sync of this root is told to stop before its row starts to
    // change. A store error further down does not start it again.
    librarysync::stop_root_sync(*(*state)->library_sync, *id);
    // Three statements in this order, each its own write.
    auto written = store::set_root_enabled(store, *id, false);
    // Each write runs only if the one before it succeeded, and `written` keeps the first error.
    // There is no rollback here: if the status write fails, the root stays disabled and the
    // offline flag is not touched.
    if (written) {
        written = store::set_root_status(store, *id, store::kRootStatusRemoved);
    }
    if (written) {
        written = store::set_root_offline(store, *id, true);
    }
    if (!written) {
        return std::unexpected(store::store_error_to_app_error(std::move(written.error())));
    }
    events::emit_library_changed(call.app());
    return json_null();
}

}  // namespace

void register_root_add_remove_commands(IpcRouter& router) {
    // root_add needs no blocking pool, since it only opens the picker and posts the slow part
    // there itself.
    router.register_command("root_add", &root_add);
    // root_remove makes its store calls directly in the body, so it runs on the blocking pool.
    // register_command accepts that only while the command table lists the command as async.
    router.register_command("root_remove", &root_remove, BodyPool::Blocking);
}

}  // namespace zuno::core::ipc
