/*
 * Answers the application-level commands, from the window's ready call and build information to
 * safe mode, settings and the backups folder. register_app_commands binds the names to the
 * handlers, which share nothing but AppState and the services given at registration. A handler
 * that cannot do without AppState asks for it first and returns the error if that fails. Commands
 * with nothing to report answer with JSON null.
 */
#include <system_error>

#include "zuno/core/commands/app/app_commands.hpp"
#include "zuno/core/commands/window/window_commands.hpp"
#include "zuno/core/dialogs/reveal_service.hpp"
#include "zuno/core/ipc/app_info_dto.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/build_target.hpp"
#include "zuno/core/ipc/events/emitters.hpp"
#include "zuno/core/ipc/main_window.hpp"
#include "zuno/core/online/online_gate.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/core/theme/theme_import.hpp"
#include "zuno/core/update/update_service.hpp"
#include "zuno/core/version.hpp"

namespace zuno::core::ipc {
namespace {

#ifdef NDEBUG
// Follows NDEBUG, the macro that also turns assert off, so the reported profile reflects that
// setting and not the optimisation level.
constexpr std::string_view kProfile = "release";
#else
constexpr std::string_view kProfile = "debug";
#endif

// The window has to be found before the callback can run, and the callback itself is optional.
// AppState is looked up with find, so its absence does not fail the command; the callback must
// cope with an empty result.
CommandResult app_ready(CommandCall& call, const AppCommandServices& services) {
    auto window = find_webview_window(call);
    if (!window) {
        return std::unexpected(window.error());
    }
    if (services.reveal_on_ready) {
        services.reveal_on_ready(**window, call.app().states().find<AppState>());
    }
    return json_null();
}

CommandResult get_app_info(const std::string& framework_version) {
    const AppInfoDto info{std::string(kVersion), framework_version, std::string(kProfile),
                          std::string(kBuildOs), std::string(kBuildArch)};
    return JsonReply{domain::wire::write_json(info)};
}

// Serves both entering and leaving. exchange sets the flag and returns the old value, so repeating
// a command is harmless: entering twice wakes the services and emits the event the first time
// only.
CommandResult switch_safe_mode(CommandCall& call, bool on) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    const bool was = (*state)->safe_mode->exchange(on);
    if (was != on) {
        // The online gate and the update client's gate follow safe mode at once.
        if ((*state)->online) {
            online::wake_background_worker(*(*state)->online);
        }
        if (const auto& updates = (*state)->updates) {
            update::wake_update_service(*updates);
        }
        // Sent after the flag has changed, so a listener that reads safe mode in response sees the
        // new value.
        events::emit_appearance_changed(call.app());
    }
    return json_null();
}

// Inline: the waiting theme import is dropped, whatever token it holds.
CommandResult theme_import_discard(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    // With no theme service there is nothing to drop, and the command still succeeds.
    if ((*state)->themes) {
        theme::discard_theme_import(*(*state)->themes);
    }
    return json_null();
}

CommandResult get_settings(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    // The local keeps the snapshot in hand while it is serialised.
    const auto settings = (*state)->settings->snapshot();
    return JsonReply{serialize_settings(*settings)};
}

// Just clears the offered flag, so a second dismissal changes nothing.
CommandResult crash_report_dismiss(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    (*state)->crash_notice->offered.store(false);
    return json_null();
}

// Runs inline on the main thread, the file manager's call included.
CommandResult open_ledger_backups_dir(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    // Every failure from here on has the same code and message; only the attached cause tells them
    // apart.
    auto failed = [](std::string cause) -> CommandResult {
        domain::AppError error("LEDGER_FOLDER_OPEN_FAILED", domain::Severity::High,
                               "Could not open the ledger backups folder");
        return std::unexpected(attach_error_source(std::move(error), std::move(cause)));
    };
    // canonical needs an existing path. With the error code, a missing folder comes back as a
    // command error instead of an exception.
    std::error_code ec;
    const auto folder = std::filesystem::canonical((*state)->folders->backups, ec);
    if (ec) {
        return failed(ec.message());
    }
    auto reveal = call.app().states().find<dialogs::RevealService>();
    if (!reveal) {
        return failed("no file manager service");
    }
    if (auto shown = reveal->show_item(folder); !shown) {
        return failed(shown.error());
    }
    return json_null();
}

}  // namespace

// The services are moved to shared ownership because the handlers that capture them are called
// after this function has returned.
void register_app_commands(IpcRouter& router, AppCommandServices services) {
    auto shared = std::make_shared<AppCommandServices>(std::move(services));
    router.register_command("app_ready",
                            [shared](CommandCall& call) { return app_ready(call, *shared); });
    router.register_command(
        "get_app_info", [shared](CommandCall&) { return get_app_info(shared->framework_version); });
    router.register_command("safe_mode_enter",
                            [](CommandCall& call) { return switch_safe_mode(call, true); });
    router.register_command("safe_mode_exit",
                            [](CommandCall& call) { return switch_safe_mode(call, false); });
    router.register_command("theme_import_discard", &theme_import_discard);
    router.register_command("get_settings", &get_settings);
    router.register_command("crash_report_dismiss", &crash_report_dismiss);
    router.register_command("open_ledger_backups_dir", &open_ledger_backups_dir);
    // Deferred: the three discards come with their two-step imports.
}

}  // namespace zuno::core::ipc
