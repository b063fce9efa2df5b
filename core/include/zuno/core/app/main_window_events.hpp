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
};

// Main thread. A move or resize updates the window state kept across runs and goes to the
// layout's move handling (the snap of a compact player).
void on_main_window_event(const ipc::AppHandle& app, std::string_view window_label,
                          MainWindowEvent event);

// Files or folders dropped on a window, from another program.
struct MainWindowDrop {
    std::vector<std::filesystem::path> paths;
};

// Main thread. A drop on the main window goes to the open pipeline.
void on_main_window_event(const ipc::AppHandle& app, std::string_view window_label,
                          MainWindowDrop drop);

}  // namespace zuno::core::app
