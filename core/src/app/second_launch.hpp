#pragma once
// A later start of the program, handed over by the running instance's single-instance facility.
#include <memory>

#include "platform/gtk/application.hpp"
#include "zuno/core/app/app_state.hpp"

namespace zuno::core::app {

inline constexpr std::string_view kWindowTarget = "zuno_lib::app::window";

// `state` is null until the bootstrap has finished.
void on_second_launch(const std::shared_ptr<AppState>& state,
                      const platform::gtk::LaunchRequest& request);

}  // namespace zuno::core::app
