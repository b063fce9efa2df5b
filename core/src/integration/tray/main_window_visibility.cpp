#include "zuno/core/integration/tray/main_window_visibility.hpp"

#include "zuno/core/integration/tray/tray_state.hpp"
#include "zuno/core/ipc/main_window.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::core::integration::tray {
namespace {

void log_window_failure(std::string_view message, const std::expected<void, std::string>& result) {
    if (!result) {
        domain::log::debug(kTrayTarget, std::string(message), {{"error", result.error()}});
    }
}

bool in_front(const ipc::MainWindow& window) {
    if (auto visible = window.is_visible(); !visible || !*visible) {
        return false;
    }
    if (auto minimized = window.is_minimized(); minimized && *minimized) {
        return false;
    }
    auto focused = window.has_focus();
    return focused && *focused;
}

}  // namespace

bool main_window_in_front(const ipc::AppHandle& app) {
    const auto window = ipc::get_main_window(app.states());
    return window && in_front(*window);
}

void toggle_main_window(const ipc::AppHandle& app) {
    const auto window = ipc::get_main_window(app.states());
    if (!window) {
        return;
    }
    if (!in_front(*window)) {
        show_main_window(app);
        return;
    }
    log_window_failure("Could not hide the main window", window->hide());
    if (auto tray = find_tray(app)) {
        tray->mark_hidden_to_tray();
    }
}

void show_main_window(const ipc::AppHandle& app) {
    const auto window = ipc::get_main_window(app.states());
    if (!window) {
        return;
    }
    log_window_failure("Could not show the main window", window->show());
    // A failed question or restore is passed over without a line.
    if (auto minimized = window->is_minimized(); minimized && *minimized) {
        (void)window->unminimize();
    }
    log_window_failure("Could not focus the main window", window->focus());
    if (auto tray = find_tray(app)) {
        tray->hidden_to_tray.store(false);
        tray->refresh_tray_labels();
    }
}

}  // namespace zuno::core::integration::tray
