/*
 * Fills one `ServicesInput` in dependency order and hands it to the services stage, whose result
 * is returned as is. The folders give the database path, the open store gives the settings, and
 * the settings give the log level and the renderer workaround. Before the hand-over only a
 * database or settings failure ends the start; safe mode and a crash marker are just recorded for
 * later steps.
 */
#include "app/bootstrap/bootstrap.hpp"

#include "app/bootstrap/services_stage.hpp"
#include "zuno/core/app/dmabuf_workaround.hpp"
#include "zuno/core/app/run_stage.hpp"
#include "zuno/core/app/safe_mode.hpp"
#include "zuno/core/crash/crash_marker_check.hpp"
#include "zuno/core/logger/logger.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/store/store.hpp"

namespace zuno::core::app {

std::expected<std::shared_ptr<ipc::AppState>, StartupError> run_bootstrap(BootstrapInput input) {
    ServicesInput services;
    services.app = std::move(input.app);
    services.engine_starters = std::move(input.engine_starters);
    services.runtime = input.runtime;
    services.folders = std::make_shared<const ipc::AppFolders>(std::move(input.folders));

    auto opened = run_stage("database", [&]() -> std::expected<store::OpenedStore, StartupError> {
        auto store = store::open_store(services.folders->library_db());
        if (!store) {
            const store::StoreError& error = store.error();
            // `error` refers into the local `store`, so the cause is built before the lambda
            // returns.
            return std::unexpected(StartupError(
                StartupErrorKind::Database,
                std::make_shared<const domain::ErrorCause>(error.display(), error.source())));
        }
        return std::move(*store);
    });
    if (!opened) {
        return std::unexpected(opened.error());
    }
    services.store = std::make_shared<const store::Store>(std::move(opened->store));

    // The settings service announces every stored change to the page.
    auto settings_events = services.app ? ipc::events::make_app_event_sink(*services.app) : nullptr;
    auto loaded = load_settings(*services.store, std::move(settings_events),
                                preferred_ui_language(input.env));
    if (!loaded) {
        return std::unexpected(StartupError(StartupErrorKind::Settings, loaded.error()));
    }
    services.settings = std::move(*loaded);
    {
        // One snapshot serves both reads, so the log level and the workaround come from the same
        // settings.
        const auto settings = services.settings->snapshot();
        logger::apply_log_level(settings->advanced.log_level);
        // Before the first web view: the renderer is chosen when it is made.
        apply_dmabuf_workaround(settings->advanced.webkit_dmabuf_workaround, input.env);
    }
    services.themes = std::make_shared<theme::ThemeStore>(services.folders);
    theme::extract_builtin_themes(*services.themes);

    // The environment and the arguments are still read from `input` here, so neither may be moved
    // out earlier.
    const bool safe_mode = safe_mode_at_start(input.env, input.args);
    services.safe_mode = std::make_shared<std::atomic<bool>>(safe_mode);
    // `UserCssState` takes the CSS path from the folders in its constructor, so they must be set
    // by now; it shares the safe-mode atomic, so a later change to the flag reaches both holders.
    services.user_css =
        std::make_shared<usercss::UserCssState>(services.folders, services.safe_mode);
    if (safe_mode) {
        domain::log::warn(kBootstrapTarget,
                          "Safe mode: the custom theme and the user CSS are off for this session");
    }

    auto crash = crash::check_crash_marker(services.folders->logs);
    services.crash_notice = std::make_shared<ipc::CrashNotice>();
    services.crash_notice->report = std::move(crash.report);
    services.crash_notice->offered.store(crash.pending);
    services.create_window = std::move(input.create_window);

    return bootstrap_services_stage(std::move(services));
}

}  // namespace zuno::core::app
