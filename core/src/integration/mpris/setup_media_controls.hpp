#pragma once
// The media controls' step of the setup stage, run once on the main thread after the
// application state is registered and before the tray: the player goes on the session bus, its
// queue gets its listener, and the display state is handed to the engine report handler. Every
// failure is logged at WARN and leaves the run without system media controls.
#include <string>

#include "zuno/core/ipc/app_handle.hpp"

namespace zuno::core::integration::mpris {

void setup_media_controls(const ipc::AppHandle& app);

}  // namespace zuno::core::integration::mpris
