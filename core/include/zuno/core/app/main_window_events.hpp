#pragma once
// The one handler of the main window's events: the framework hands it every window's events,
// and it acts for the window labelled "main" only.
#include <filesystem>
#include <string_view>
#include <vector>

#include "zuno/core/ipc/app_handle.hpp"

namespace zuno::core::app {

enum class MainWindowEvent {
    MovedOrResized,  // a configure event: the window's position or size changed
    FocusChanged,    // the window gained or lost the keyboard focus
};

// Main thread. A move or resize updates the window state kept across runs and goes to the
// layout's move handling (the snap of a compact player); a change of focus relabels the tray's
// show/hide row.
void on_main_window_event(const ipc::AppHandle& app, std::string_view window_label,
                          MainWindowEvent event);

// Files or folders dropped on a window, from another program.
struct MainWindowDrop {
    std::vector<std::filesystem::path> paths;
};

// Main thread. A drop on the main window goes to the open pipeline.
void on_main_window_event(const ipc::AppHandle& app, std::string_view window_label,
                          MainWindowDrop drop);

// The user asked to close a window (the system's close button, `window_close`).
struct MainWindowCloseRequest {};

// Main thread. True when the close is stopped: with the application state, a tray whose panel
// host is there and `closeToTray` on, the main window is hidden to the tray instead and playback
// goes on. False: the close goes ahead (the program ends).
bool on_main_window_event(const ipc::AppHandle& app, std::string_view window_label,
                          MainWindowCloseRequest close);

enum class PageLoadEvent { Started, Finished };

// Main thread. A page load starting in the main view (the first load and every reload) ends the
// analysis stream of the page it replaces.
void on_main_page_load(const ipc::AppHandle& app, std::string_view view_label, PageLoadEvent event);

}  // namespace zuno::core::app
