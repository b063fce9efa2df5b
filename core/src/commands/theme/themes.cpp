// load_themes and set_active_theme.
#include "zuno/core/ipc/declarations/themes.hpp"
#include "commands/theme/theme_command_context.hpp"
#include "zuno/core/commands/theme/run_theme_task.hpp"
#include "zuno/core/ipc/validate.hpp"
#include "zuno/core/settings/save_settings_change.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/core/theme/theme_folder.hpp"

namespace zuno::core::ipc {
namespace {

// The folder read afresh on every call, on the pool.
CommandResult load_themes(CommandCall& call, const ThemeCommandContext& context) {
    auto store = theme_store_of(call);
    if (!store)
        return std::unexpected(std::move(store.error()));
    auto catalog = run_theme_task(
        context.pool, "THEME_READ_DIR_FAILED",
        [&context, store = *store]() -> std::expected<theme::ThemeCatalog, domain::AppError> {
            context.begin_task("load_themes");
            return theme::list_theme_files(store->themes_dir);
        });
    if (!catalog)
        return std::unexpected(std::move(catalog.error()));
    return JsonReply{domain::wire::write_json(*catalog)};
}

// The appearance group in force with only `activeThemeId` changed, through the one settings
// write path: nothing is stored or announced when the id is already active. The group is copied
// before the write takes its turn; the page itself activates through update_settings.
CommandResult set_active_theme(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state)
        return std::unexpected(state.error());
    auto id = call.arg(cmd::set_active_theme::id);
    if (!id)
        return std::unexpected(std::move(id.error()));
    if (auto checked = check_theme_id_argument(*id); !checked)
        return std::unexpected(std::move(checked.error()));
    auto appearance = (*state)->settings->snapshot()->appearance;
    appearance.active_theme_id = std::move(*id);
    auto saved =
        save_settings_change(*(*state)->settings, domain::SettingsUpdate(std::move(appearance)));
    if (!saved)
        return std::unexpected(std::move(saved.error()));
    return json_null();
}

}  // namespace

void register_theme_catalog_commands(IpcRouter& router, const SharedThemeContext& context) {
    router.register_command("load_themes",
                            [context](CommandCall& call) { return load_themes(call, *context); });
    // A settings row write: not on an async worker.
    router.register_command("set_active_theme", &set_active_theme, BodyPool::Blocking);
}

}  // namespace zuno::core::ipc
