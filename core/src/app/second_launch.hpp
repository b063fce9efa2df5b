#pragma once
// A later start of the program, handed over by the running instance's single-instance facility.
#include <functional>
#include <memory>

#include "platform/gtk/application.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/main_window.hpp"

namespace zuno::core::app {

inline constexpr std::string_view kWindowTarget = "zuno_lib::app::window";

struct SecondLaunchContext {
    std::shared_ptr<ipc::AppState> state;     // null until the bootstrap has finished
    std::shared_ptr<ipc::MainWindow> window;  // null until the main window exists
    std::function<void()> appearance_changed;
};

// Main thread, once per intercepted start.
void on_second_launch(const SecondLaunchContext& context,
                      const platform::gtk::LaunchRequest& request);

}  // namespace zuno::core::app
