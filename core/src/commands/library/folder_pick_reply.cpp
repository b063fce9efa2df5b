/*
 * Finishes a command call from a folder dialog's answer. Failures found before the dialog opens
 * are returned directly; once the reply is deferred, control passes to the dialog callback and
 * from there to the blocking pool, where the caller's step makes the result. The callbacks capture
 * the reply, state and app handle, never the call, because the function has returned by the time
 * they run.
 */
#include "commands/library/folder_pick_reply.hpp"

#include <memory>
#include <string>
#include <utility>

#include "zuno/core/dialogs/dialog_service.hpp"
#include "zuno/core/librarysync/library_syncer.hpp"
#include "zuno/core/locale/locale.hpp"
#include "zuno/core/settings/settings_language.hpp"

namespace zuno::core::ipc {

CommandResult reply_with_picked_folder(CommandCall& call, std::string_view title_key,
                                       ChosenFolderStep step) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    auto dialog_service = call.state<dialogs::DialogService>("dialogs");
    if (!dialog_service) {
        return std::unexpected(dialog_service.error());
    }
    const auto& table = locale::current_locale_table(SettingsLanguage(*(*state)->settings));
    dialogs::FolderDialogRequest request{
        std::string(locale::locale_text_or_english(table, title_key))};
    // Deferred only after the checks above, so their errors still go out as the return value.
    auto reply = call.defer();
    (*dialog_service)
        ->pick_folder(std::move(request), [reply, step = std::move(step), app_state = *state,
                                           app = call.app()](dialogs::DialogAnswer answer) {
            if (!answer) {
                reply.answer(json_null());
                return;
            }
            app_state->library_sync->runtime->blocking().post(
                [reply, step, app_state, app, entry = std::move(*answer)] {
                    reply.answer(step(*app_state, app, entry));
                });
        });
    return json_null();  // not sent: the reply is deferred
}

}  // namespace zuno::core::ipc
