#pragma once
// The setup stage's tray step: the tray over the panel's status-notifier item, kept in the
// application state and handed to the engine report handler, so its rows follow playback from
// the next report. Without a panel host: one WARN line and no tray.
#include "zuno/core/ipc/app_handle.hpp"
#include "zuno/core/runtime/main_thread.hpp"

namespace zuno::core::integration::tray {

// Main thread, once, after the bootstrap.
void setup_tray(const ipc::AppHandle& app, runtime::MainThread& main);

}  // namespace zuno::core::integration::tray
