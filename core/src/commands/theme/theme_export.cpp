// theme_export: a stored theme rendered, then written where the user picks.
#include <string>
#include <utility>

#include "commands/dialog_answer_path.hpp"
#include "commands/dialog_command_run.hpp"
#include "commands/theme/theme_command_context.hpp"
#include "zuno/core/commands/theme/run_theme_task.hpp"
#include "zuno/core/dialogs/dialog_service.hpp"
#include "zuno/core/dialogs/dialog_turn.hpp"
#include "zuno/core/dialogs/export_folders.hpp"
#include "zuno/core/ipc/declarations/themes.hpp"
#include "zuno/core/ipc/validate.hpp"
#include "zuno/core/locale/locale.hpp"
#include "zuno/core/settings/settings_language.hpp"
#include "zuno/core/theme/theme_export.hpp"

namespace zuno::core::ipc {
namespace {

using ExportTextResult = std::expected<std::string, domain::AppError>;
using ExportWriteResult = std::expected<void, domain::AppError>;

// What the later stages of an export need once the command body has returned. It is copied into
// the callbacks, and its shared pointers keep the context, the state and the dialog service alive
// until the last of them is done.
struct ThemeExportJob {
    SharedThemeContext context;
    std::shared_ptr<AppState> state;
    std::shared_ptr<dialogs::DialogService> dialogs;
    std::string id;
};

// On the pool, once the dialog answered: the refused folders, then the checked write. The save
// dialog asked before it answered an existing file, so replacing it is confirmed.
void write_chosen_export(const ThemeExportJob& job, std::filesystem::path path, std::string text,
                         std::shared_ptr<DialogCommandRun> run) {
    // The path and the text move into the task, while the run goes to the completion callback,
    // which gives the command its answer.
    post_theme_task(
        job.context->pool, "THEME_EXPORT_FAILED",
        [job, path = std::move(path), text = std::move(text)]() -> ExportWriteResult {
            job.context->begin_task("theme_export");
            // Worked out inside the task, just before the write. If the folders can't be
            // determined the export ends with that error and nothing is written.
            auto refused = dialogs::export_protected_folders(*job.state);
            if (!refused)
                return std::unexpected(std::move(refused.error()));
            return theme::write_theme_export({path, true}, text, *refused);
        },
        std::function<void(ExportWriteResult)>([run](ExportWriteResult written) {
            if (!written) {
                run->finish(std::unexpected(std::move(written.error())));
                return;
            }
            // `true` is answered only after a successful write, so the caller can tell it from
            // `false`, where no file was written, and from an error.
            run->finish(json_value(nlohmann::json(true)));
        }));
}

// The save dialog, shown once the theme's text is in hand.
void ask_export_destination(const ThemeExportJob& job, std::string text,
                            std::shared_ptr<DialogCommandRun> run) {
    // The dialog texts follow the language in the settings, with English as the fallback. The
    // suggested file name comes from the id: a theme with the id `night` is offered as
    // `night.zuno-theme`.
    const auto& table = locale::current_locale_table(SettingsLanguage(*job.state->settings));
    auto request = dialogs::add_dialog_filter(
        dialogs::SaveDialogRequest{
            std::string(locale::locale_text_or_english(table, "dialogs.export_theme")),
            job.id + ".zuno-theme",
            {}},
        std::string(locale::locale_text_or_english(table, "dialogs.theme_filter")), {"zuno-theme"});
    // The callback owns the text and the run, as it may be called after this function has
    // returned. It is mutable because it moves both onward, which also means it can serve one
    // answer only.
    job.dialogs->pick_save_file(
        std::move(request),
        [job, text = std::move(text), run = std::move(run)](dialogs::DialogAnswer answer) mutable {
            // When there is no path to use, answered_path finishes the run itself, with `false`
            // for a cancelled dialog or with an error. The return below must therefore not answer
            // again.
            auto path =
                answered_path(answer, json_value(nlohmann::json(false)),
                              "Failed to process the selected file path",
                              [&run](CommandResult result) { run->finish(std::move(result)); });
            if (!path) {
                return;
            }
            // Another dialog may open while the file is written.
            run->release_turn();
            // The run is given away here, so the turn has to be released before this call;
            // afterwards the pointer is empty.
            write_chosen_export(job, std::move(*path), std::move(text), std::move(run));
        });
}

// The id is checked and the theme read before any dialog: a refusal shows none. `false` when
// another native dialog is open or the user cancelled.
CommandResult theme_export(CommandCall& call, const SharedThemeContext& context) {
    auto state = call.state<AppState>();
    if (!state)
        return std::unexpected(std::move(state.error()));
    auto store = theme_store_of(call);
    if (!store)
        return std::unexpected(std::move(store.error()));
    auto id = call.arg(cmd::theme_export::id);
    if (!id)
        return std::unexpected(std::move(id.error()));
    // The id becomes part of a file name later on, so it is checked before it reaches the store or
    // the dialog.
    if (auto checked = check_theme_id_argument(*id); !checked)
        return std::unexpected(std::move(checked.error()));
    auto dialog_service = call.state<dialogs::DialogService>("dialogs");
    if (!dialog_service)
        return std::unexpected(std::move(dialog_service.error()));
    // Taken after the other checks, so a refused call never holds the turn. The flag is looked up
    // in the app's shared states, so commands that use it compete for the same turn.
    auto turn =
        dialogs::take_dialog_turn(call.app().states().find_or_create<dialogs::NativeDialogFlag>());
    if (!turn)
        return json_value(nlohmann::json(false));
    // From here on the answer goes through the run, which holds both the deferred reply and the
    // dialog turn. Later failures are passed to finish, since a returned value would no longer
    // reach the caller.
    auto run = std::make_shared<DialogCommandRun>(call.defer(), std::move(*turn),
                                                  json_value(nlohmann::json(false)));
    // The id is copied, not moved, because the read task below needs it too.
    ThemeExportJob job{context, *state, *dialog_service, *id};
    post_theme_task(
        context->pool, "THEME_EXPORT_FAILED",
        [context, store = *store, id = *id]() -> ExportTextResult {
            // The write task makes this call as well, so a before_task hook sees `theme_export`
            // twice for a completed export and once when the user cancels the dialog.
            context->begin_task("theme_export");
            auto text = theme::read_theme_for_export(*store, id);
            if (!text)
                return std::unexpected(theme::theme_error_to_app_error(text.error()));
            return std::move(*text);
        },
        std::function<void(ExportTextResult)>(
            [job = std::move(job), run = std::move(run)](ExportTextResult text) mutable {
                // A theme that can't be read ends the run here, before a dialog has been opened.
                if (!text) {
                    run->finish(std::unexpected(std::move(text.error())));
                    return;
                }
                ask_export_destination(job, std::move(*text), std::move(run));
            }));
    return json_null();  // not sent: the reply is deferred
}

}  // namespace

void register_theme_export_command(IpcRouter& router, const SharedThemeContext& context) {
    // The shared pointer itself is passed on, not the object behind it, because the tasks and the
    // dialog callback need the context after the command body has returned.
    router.register_command("theme_export",
                            [context](CommandCall& call) { return theme_export(call, context); });
}

}  // namespace zuno::core::ipc
