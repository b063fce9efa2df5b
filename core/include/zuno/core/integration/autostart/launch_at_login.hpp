#pragma once
// Bringing the launch-at-login entry in line with the setting. Idempotent: it asks first and
// only writes or removes when the entry differs; a refusal is one WARN line, never the caller's
// error. Without a managed `AutostartEntry` it does nothing.
#include "zuno/core/ipc/app_handle.hpp"
#include "zuno/domain/settings/general.hpp"

namespace zuno::core::integration::autostart {

void apply_launch_at_login(const ipc::AppHandle& app, bool wanted);

// The start's step: with the setting on, writes an entry that is missing or switched off; with
// it off, leaves any entry as it stands (a settings save is what removes one).
void apply_launch_at_login_at_start(const ipc::AppHandle& app,
                                    const domain::GeneralSettings& general);

}  // namespace zuno::core::integration::autostart
