#pragma once
// Showing the hidden main window: at the page's ready report, or after the ready time-out when
// the page never reports. Both look at the window's own visibility just before acting.
#include <chrono>
#include <memory>

#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/main_window.hpp"

namespace zuno::core::app {

inline constexpr std::chrono::seconds kReadyTimeout{10};

// Whether the window must stay hidden because the user starts minimized to the tray.
bool keep_hidden_for_tray(const std::shared_ptr<ipc::AppState>& state);

// The page's ready report: shows the window unless no state is registered, the window is
// already visible (a reload) or it stays in the tray. A failed show is only logged.
void reveal_on_app_ready(ipc::MainWindow& window, const std::shared_ptr<ipc::AppState>& state);

// The ready time-out: a window still hidden gets its system frame back (a page that never
// became ready cannot draw its own title bar) and is shown.
void reveal_after_ready_timeout(ipc::MainWindow& window,
                                const std::shared_ptr<ipc::AppState>& state);

}  // namespace zuno::core::app
