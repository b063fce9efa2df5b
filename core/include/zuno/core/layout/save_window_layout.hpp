#pragma once
// Writing the remembered geometry: into the layout state and into "window-layout.json".
#include <optional>
#include <string>

#include "zuno/core/layout/layout_state.hpp"

namespace zuno::core::layout {

// The file's bytes: compact JSON, keys `full`, `last_mini`, `minis` in that order, `minis` in
// byte order of its keys (the declaration `load_window_layout` reads).
std::string serialize_window_layout(const SavedLayout& copy);

// The state takes the copy (and the mode when given), then the file is written through a
// temporary file. A failed write is logged at WARN; the state keeps the change.
void save_window_layout(LayoutState& state, std::optional<LayoutMode> mode, SavedLayout copy);

}  // namespace zuno::core::layout
