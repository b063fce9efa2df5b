// select_custom_background: a picture of the user's own checked, written anew as a JPEG into the
// backgrounds folder under a fresh random id.
#include <string>
#include <utility>

#include "commands/dialog_answer_path.hpp"
#include "commands/theme/theme_command_context.hpp"
#include "zuno/core/commands/theme/run_theme_task.hpp"
#include "zuno/core/covers/background_image.hpp"
#include "zuno/core/dialogs/dialog_service.hpp"
#include "zuno/core/locale/locale.hpp"
#include "zuno/core/settings/settings_language.hpp"
#include "zuno/domain/ids.hpp"
#include "zuno/fs/atomic_write.hpp"

namespace zuno::core::ipc {
namespace {

using BackgroundResult = std::expected<std::string, domain::AppError>;

// In the pool task, once the image passed: the bytes stored under the id.
CommandResult store_background(const AppFolders& folders, const std::string& id,
                               const std::string& jpeg) {
    auto written = fs::write_json_file_atomic(folders.config, "backgrounds/" + id, jpeg);
    if (!written) {
        return std::unexpected(domain::attach_error_source(
            domain::AppError("BACKGROUND_COPY_FAILED", domain::Severity::High,
                             "Failed to copy the background into the app folder"),
            fs::to_app_error(written.error()).source()));
    }
    return json_value(nlohmann::json(id));
}

// Takes no dialog turn: its dialog opens beside another command's. Null when nothing was chosen.
CommandResult select_custom_background(CommandCall& call, const SharedThemeContext& context) {
    auto state = call.state<AppState>();
    if (!state)
        return std::unexpected(std::move(state.error()));
    auto dialog_service = call.state<dialogs::DialogService>("dialogs");
    if (!dialog_service)
        return std::unexpected(std::move(dialog_service.error()));
    const auto& table = locale::current_locale_table(SettingsLanguage(*(*state)->settings));
    auto request = dialogs::add_dialog_filter(
        dialogs::OpenDialogRequest{
            std::string(locale::locale_text_or_english(table, "dialogs.select_image")), {}},
        std::string(locale::locale_text_or_english(table, "dialogs.image_filter")),
        {"png", "jpg", "jpeg", "webp"});
    // A dialog that lets its answer go uncalled drops the last copy: answered null.
    (*dialog_service)
        ->pick_open_file(
            std::move(request), [reply = call.defer(), context,
                                 folders = (*state)->folders](dialogs::DialogAnswer answer) {
                auto path = answered_path(
                    answer, json_null(), "Failed to process selected file path",
                    [&reply](CommandResult result) { reply.answer(std::move(result)); });
                if (!path) {
                    return;
                }
                // Made before the check: the random source aborts rather than give no bytes, so no
                // file is ever written without an id.
                std::string id = domain::EntryId::generate().to_string() + ".jpg";
                post_theme_task(
                    context->pool, "BACKGROUND_IMAGE_REJECTED",
                    [context, path = std::move(*path)]() -> BackgroundResult {
                        context->begin_task("select_custom_background");
                        return covers::check_background_image(path);
                    },
                    std::function<void(BackgroundResult)>(
                        [reply, folders, id = std::move(id)](BackgroundResult jpeg) {
                            if (!jpeg) {
                                reply.answer(std::unexpected(std::move(jpeg.error())));
                                return;
                            }
                            reply.answer(store_background(*folders, id, *jpeg));
                        }));
            });
    return json_null();  // not sent: the reply is deferred
}

}  // namespace

void register_select_custom_background_command(IpcRouter& router,
                                               const SharedThemeContext& context) {
    router.register_command("select_custom_background", [context](CommandCall& call) {
        return select_custom_background(call, context);
    });
}

}  // namespace zuno::core::ipc
