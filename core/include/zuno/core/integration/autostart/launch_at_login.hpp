#pragma once
// Bringing the launch-at-login entry in line with the setting. Idempotent: it asks first and
// only writes or removes when the entry differs; a refusal is one WARN line, never the caller's
// error. Without a managed `AutostartEntry` it does nothing.
#include "zuno/core/ipc/app_handle.hpp"

namespace zuno::core::integration::autostart {

void apply_launch_at_login(const ipc::AppHandle& app, bool wanted);

}  // namespace zuno::core::integration::autostart
