// theme_import_open and theme_import_confirm: a theme file read into the waiting import, then
// saved under a free id.
#include <string>
#include <utility>

#include "commands/dialog_answer_path.hpp"
#include "commands/dialog_command_run.hpp"
#include "commands/theme/theme_command_context.hpp"
#include "zuno/core/commands/theme/run_theme_task.hpp"
#include "zuno/core/dialogs/dialog_service.hpp"
#include "zuno/core/dialogs/dialog_turn.hpp"
#include "zuno/core/ipc/declarations/themes.hpp"
#include "zuno/core/locale/locale.hpp"
#include "zuno/core/settings/settings_language.hpp"
#include "zuno/core/theme/theme_import.hpp"

namespace zuno::core::ipc {
namespace {

using ImportReadResult = std::expected<theme::ThemeImportPreview, domain::AppError>;

// The read of the chosen file, posted to the pool; the run answers with its preview.
void read_chosen_theme(const SharedThemeContext& context, std::shared_ptr<theme::ThemeStore> store,
                       std::filesystem::path path, std::shared_ptr<DialogCommandRun> run) {
    post_theme_task(
        context->pool, "THEME_IMPORT_REJECTED",
        [context, store = std::move(store), path = std::move(path)]() -> ImportReadResult {
            context->begin_task("theme_import_open");
            auto preview = theme::open_theme_import(*store, path);
            if (!preview)
                return std::unexpected(theme::theme_error_to_app_error(preview.error()));
            return std::move(*preview);
        },
        std::function<void(ImportReadResult)>([run](ImportReadResult preview) {
            if (!preview) {
                run->finish(std::unexpected(std::move(preview.error())));
                return;
            }
            run->finish(JsonReply{domain::wire::write_json(*preview)});
        }));
}

// With another native dialog open, null at once and no dialog. The turn is held while the
// dialog is open and let go before the file is read.
CommandResult theme_import_open(CommandCall& call, const SharedThemeContext& context) {
    auto state = call.state<AppState>();
    if (!state)
        return std::unexpected(std::move(state.error()));
    auto store = theme_store_of(call);
    if (!store)
        return std::unexpected(std::move(store.error()));
    auto dialog_service = call.state<dialogs::DialogService>("dialogs");
    if (!dialog_service)
        return std::unexpected(std::move(dialog_service.error()));
    auto turn =
        dialogs::take_dialog_turn(call.app().states().find_or_create<dialogs::NativeDialogFlag>());
    if (!turn)
        return json_null();
    auto run = std::make_shared<DialogCommandRun>(call.defer(), std::move(*turn), json_null());
    const auto& table = locale::current_locale_table(SettingsLanguage(*(*state)->settings));
    auto request = dialogs::add_dialog_filter(
        dialogs::OpenDialogRequest{
            std::string(locale::locale_text_or_english(table, "dialogs.import_theme")), {}},
        std::string(locale::locale_text_or_english(table, "dialogs.theme_filter")),
        {"zuno-theme", "toml"});
    (*dialog_service)
        ->pick_open_file(std::move(request), [run, context, store = *store](
                                                 dialogs::DialogAnswer answer) mutable {
            auto path =
                answered_path(answer, json_null(), "Failed to process the selected file path",
                              [&run](CommandResult result) { run->finish(std::move(result)); });
            if (!path) {
                return;
            }
            // Another dialog may open while the file is read.
            run->release_turn();
            read_chosen_theme(context, std::move(store), std::move(*path), std::move(run));
        });
    return json_null();  // not sent: the reply is deferred
}

// No setting changes and no event is sent: the saved theme shows in the next catalogue.
CommandResult theme_import_confirm(CommandCall& call, const ThemeCommandContext& context) {
    auto store = theme_store_of(call);
    if (!store)
        return std::unexpected(std::move(store.error()));
    auto token = call.arg(cmd::theme_import_confirm::token);
    if (!token)
        return std::unexpected(std::move(token.error()));
    auto saved =
        run_theme_task(context.pool, "THEME_SAVE_FAILED",
                       [&context, store = *store,
                        token = *token]() -> std::expected<std::string, domain::AppError> {
                           context.begin_task("theme_import_confirm");
                           auto id = theme::confirm_theme_import(*store, token);
                           if (!id)
                               return std::unexpected(theme::theme_error_to_app_error(id.error()));
                           return std::move(*id);
                       });
    if (!saved)
        return std::unexpected(std::move(saved.error()));
    return json_value(nlohmann::json(*saved));
}

}  // namespace

void register_theme_import_commands(IpcRouter& router, const SharedThemeContext& context) {
    router.register_command("theme_import_open", [context](CommandCall& call) {
        return theme_import_open(call, context);
    });
    router.register_command("theme_import_confirm", [context](CommandCall& call) {
        return theme_import_confirm(call, *context);
    });
}

}  // namespace zuno::core::ipc
