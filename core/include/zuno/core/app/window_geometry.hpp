#pragma once
// The main window's geometry at creation: the window state kept across runs, brought back onto
// a monitor that still exists; the full layout's size when the window comes back too small for
// it (for example at the size of a compact layout); and the full layout's minimum size.
#include <optional>

#include "zuno/core/ipc/main_window.hpp"
#include "zuno/core/layout/layout_state.hpp"

namespace zuno::core::app {

using ipc::PhysicalSize;
using layout::FullGeometry;

inline constexpr double kFullLayoutMinWidth = 640;
inline constexpr double kFullLayoutMinHeight = 400;
inline constexpr double kResetWidth = 1024;
inline constexpr double kResetHeight = 680;

// A window that is not maximized or fullscreen and is smaller than 640 × 400 logical pixels
// gets the saved record's size, position and maximized state, when that record is itself large
// enough. The rectangle is first put on a monitor that exists (`fit_onto_monitors`). The first
// change that fails is logged and ends the step.
void restore_full_layout_geometry(ipc::MainWindow& window,
                                  const std::optional<FullGeometry>& record);

// A window still smaller than 640 × 400 logical pixels (and neither maximized nor fullscreen)
// is set to 1024 × 680 logical pixels; its position stays.
void enforce_full_layout_minimum(ipc::MainWindow& window);

}  // namespace zuno::core::app
