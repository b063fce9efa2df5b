// save_theme: the editor's theme written into the themes folder under its id.
#include "commands/theme/theme_command_context.hpp"
#include "zuno/core/commands/theme/run_theme_task.hpp"
#include "zuno/core/ipc/declarations/themes.hpp"

namespace zuno::core::ipc {
namespace {

// `item` is read by the theme reader while the arguments are decoded: a refusal names the
// argument and nothing is written. A built-in id's file is replaced like any other; no setting
// changes and no event is sent.
CommandResult save_theme(CommandCall& call, const ThemeCommandContext& context) {
    auto store = theme_store_of(call);
    if (!store)
        return std::unexpected(std::move(store.error()));
    auto item = call.arg(cmd::save_theme::item);
    if (!item)
        return std::unexpected(std::move(item.error()));
    auto saved = run_theme_task(
        context.pool, "THEME_SAVE_FAILED",
        [&context, store = *store,
         theme = std::move(*item)]() -> std::expected<std::string, domain::AppError> {
            context.begin_task("save_theme");
            auto id = theme::save_theme_file(*store, theme);
            if (!id)
                return std::unexpected(theme::theme_error_to_app_error(id.error()));
            return std::move(*id);
        });
    if (!saved)
        return std::unexpected(std::move(saved.error()));
    return json_value(nlohmann::json(*saved));
}

}  // namespace

void register_save_theme_command(IpcRouter& router, const SharedThemeContext& context) {
    router.register_command("save_theme",
                            [context](CommandCall& call) { return save_theme(call, *context); });
}

}  // namespace zuno::core::ipc
