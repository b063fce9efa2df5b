#pragma once
// Whether a compact player stays above other windows, pushed onto the window at once.
#include "zuno/core/ipc/app_handle.hpp"
#include "zuno/domain/settings/settings.hpp"

namespace zuno::core::layout {

// In a compact layout only: on top as `compactAlwaysOnTop` says; the full layout never is.
void set_compact_always_on_top(const ipc::AppHandle& app, const domain::Settings& settings);

}  // namespace zuno::core::layout
