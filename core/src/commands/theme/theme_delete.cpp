// theme_delete: a theme the user made removed from the themes folder.
#include "commands/theme/theme_command_context.hpp"
#include "zuno/core/commands/theme/run_theme_task.hpp"
#include "zuno/core/ipc/declarations/themes.hpp"
#include "zuno/core/ipc/validate.hpp"

namespace zuno::core::ipc {
namespace {

// Only the file goes: the active-theme setting, the theme's own stylesheet and a waiting import
// stay as they are, and no event is sent.
CommandResult theme_delete(CommandCall& call, const ThemeCommandContext& context) {
    auto store = theme_store_of(call);
    if (!store)
        return std::unexpected(std::move(store.error()));
    auto id = call.arg(cmd::theme_delete::id);
    if (!id)
        return std::unexpected(std::move(id.error()));
    if (auto checked = check_theme_id_argument(*id); !checked)
        return std::unexpected(std::move(checked.error()));
    auto deleted = run_theme_task(
        context.pool, "THEME_DELETE_FAILED",
        [&context, store = *store, id = std::move(*id)]() -> std::expected<void, domain::AppError> {
            context.begin_task("theme_delete");
            auto removed = theme::delete_theme_file(*store, id);
            if (!removed)
                return std::unexpected(theme::theme_error_to_app_error(removed.error()));
            return {};
        });
    if (!deleted)
        return std::unexpected(std::move(deleted.error()));
    return json_null();
}

}  // namespace

void register_theme_delete_command(IpcRouter& router, const SharedThemeContext& context) {
    router.register_command("theme_delete",
                            [context](CommandCall& call) { return theme_delete(call, *context); });
}

}  // namespace zuno::core::ipc
