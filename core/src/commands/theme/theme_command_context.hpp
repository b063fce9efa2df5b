#pragma once
// What every theme command body shares: the pool of its file work and the test seam, and the
// theme store it works on.
#include <memory>
#include <string_view>

#include "zuno/core/commands/theme/theme_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/theme/theme_store.hpp"

namespace zuno::core::ipc {

struct ThemeCommandContext {
    runtime::BlockingPool& pool;
    ThemeCommandOptions options;

    // The first step of every theme task.
    void begin_task(std::string_view command) const {
        if (options.before_task)
            options.before_task(command);
    }
};

using SharedThemeContext = std::shared_ptr<const ThemeCommandContext>;

// The theme store of the registered state, or the missing-state rejection.
inline std::expected<std::shared_ptr<theme::ThemeStore>, CommandFailure> theme_store_of(
    const CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state)
        return std::unexpected(std::move(state.error()));
    if (!(*state)->themes)
        return std::unexpected(PlainRejection{missing_state_text("state", call.command())});
    return (*state)->themes;
}

void register_theme_catalog_commands(IpcRouter& router, const SharedThemeContext& context);
void register_save_theme_command(IpcRouter& router, const SharedThemeContext& context);
void register_theme_delete_command(IpcRouter& router, const SharedThemeContext& context);
void register_theme_import_commands(IpcRouter& router, const SharedThemeContext& context);
void register_theme_export_command(IpcRouter& router, const SharedThemeContext& context);
void register_select_custom_background_command(IpcRouter& router,
                                               const SharedThemeContext& context);

}  // namespace zuno::core::ipc
