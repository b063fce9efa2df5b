#pragma once
// A later start of the program, handed over by the running instance's single-instance facility.
#include <functional>
#include <memory>

#include "platform/gtk/application.hpp"
#include "zuno/core/ipc/app_handle.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/main_window.hpp"

namespace zuno::core::app {

inline constexpr std::string_view kWindowTarget = "zuno_lib::app::window";

struct SecondLaunchContext {
    std::shared_ptr<ipc::AppState> state;     // null until the bootstrap has finished
    std::shared_ptr<ipc::MainWindow> window;  // null until the main window exists
    std::function<void()> appearance_changed;
    const ipc::AppHandle* app = nullptr;  // where the launch's arguments are opened
};

// Main thread, once per intercepted start: safe mode, the window brought forward, then the
// arguments handed to the open pipeline with the launch's working folder.
void on_second_launch(const SecondLaunchContext& context,
                      const platform::gtk::LaunchRequest& request);

}  // namespace zuno::core::app
