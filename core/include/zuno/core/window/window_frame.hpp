#pragma once
// Pushing the frame settings onto the main window at once: the system frame of the full
// window, and the look of that frame from the active theme. Each is idempotent, does nothing
// without a main window and only logs when the window refuses.
#include <filesystem>

#include "zuno/core/ipc/app_handle.hpp"
#include "zuno/domain/settings/settings.hpp"

namespace zuno::core::windowing {

// The full window gets the system frame (`wanted`) or none; a compact player stays frameless.
void set_native_title_bar(const ipc::AppHandle& app, bool wanted);

// The system frame's look: none when `nativeTitleBar` is off, else dark or light as the active
// theme (the built-in default theme when it cannot be read).
void apply_window_frame_theme(const ipc::AppHandle& app, const domain::Settings& settings,
                              const std::filesystem::path& themes_folder);

}  // namespace zuno::core::windowing
