#pragma once
// The services stage: builds the long-lived services, starts the audio engine and the
// background tasks, creates the hidden main window, and assembles the application state.
#include <atomic>
#include <expected>
#include <functional>
#include <memory>

#include "app/bootstrap/audio_engine_stage.hpp"
#include "zuno/core/app/app_folders.hpp"
#include "zuno/core/app/startup_error.hpp"
#include "zuno/core/covers/covers.hpp"
#include "zuno/core/ipc/app_handle.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/runtime/async_runtime.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/core/theme/theme_store.hpp"
#include "zuno/core/usercss/user_css.hpp"
#include "zuno/core/usercss/user_css_watcher.hpp"
#include "zuno/domain/theme/theme.hpp"

namespace zuno::core::app {

// What the window is made with, taken from the loaded settings.
struct MainWindowOptions {
    bool native_title_bar = false;  // general `nativeTitleBar`: off gives a frameless window
    std::shared_ptr<const domain::Settings> settings;  // this start's settings, for the page
    std::shared_ptr<core::covers::Covers> covers;      // the `zuno` scheme's thumbnails
    std::optional<domain::Theme> theme;                // the start-up theme
    usercss::UserCssSnapshot user_css;                 // the first stylesheet snapshot
};
using CreateMainWindow = std::function<std::expected<void, StartupError>(const MainWindowOptions&)>;

struct ServicesInput {
    std::optional<ipc::AppHandle> app;    // reaches the page's events
    AudioEngineStarters engine_starters;  // no engine is started without them
    // The runtime made by `run`; it outlives the application state. Absent in tests that
    // start no background task.
    runtime::AsyncRuntime* runtime = nullptr;
    std::shared_ptr<const ipc::AppFolders> folders;
    std::shared_ptr<const store::Store> store;
    std::shared_ptr<SettingsService> settings;
    std::shared_ptr<std::atomic<bool>> safe_mode;
    std::shared_ptr<ipc::CrashNotice> crash_notice;
    std::shared_ptr<theme::ThemeStore> themes;
    std::shared_ptr<usercss::UserCssState> user_css;
    usercss::UserCssWatchOptions user_css_watch;  // the stylesheet folder watcher's limits
    // The default theme's text; the embedded one unless a test hands another.
    std::string_view embedded_theme_text;
    CreateMainWindow create_window;
};

std::expected<std::shared_ptr<ipc::AppState>, StartupError> bootstrap_services_stage(
    ServicesInput input);

}  // namespace zuno::core::app
