/*
 * Registers the theme commands, handing the same shared context to each group.
 */
#include "zuno/core/commands/theme/theme_commands.hpp"

#include "commands/theme/theme_command_context.hpp"

namespace zuno::core::ipc {

void register_theme_commands(IpcRouter& router, runtime::BlockingPool& pool,
                             ThemeCommandOptions options) {
    // The context holds the pool by reference, so the pool must outlive the registered commands.
    // The options are moved in and live as long as the context.
    auto context =
        std::make_shared<const ThemeCommandContext>(ThemeCommandContext{pool, std::move(options)});
    register_theme_catalog_commands(router, context);
    register_save_theme_command(router, context);
    register_theme_delete_command(router, context);
    register_theme_import_commands(router, context);
    register_theme_export_command(router, context);
    register_select_custom_background_command(router, context);
}

}  // namespace zuno::core::ipc
