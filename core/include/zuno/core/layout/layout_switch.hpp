#pragma once
// Switching the main window between the full layout and the compact players: the geometry of
// the mode left is remembered, the window is reshaped for the new one, and the layout is saved.
#include <expected>
#include <string>

#include "zuno/core/ipc/main_window.hpp"
#include "zuno/core/layout/layout_state.hpp"
#include "zuno/domain/settings/general.hpp"

namespace zuno::core::layout {

// Main thread (or through `MainThreadWindow`). The lock of `state` is never held across a
// window request. A refused window request ends the switch with the framework's error text;
// the state and the file then keep the old mode and geometry.
std::expected<LayoutStateDto, std::string> switch_layout_mode(
    LayoutState& state, ipc::MainWindow& window, const domain::GeneralSettings& general,
    LayoutMode target);

}  // namespace zuno::core::layout
