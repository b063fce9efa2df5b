#pragma once
// The native dialogs of a run under the testing switch: with `--automation` among the first
// instance's own arguments and ZUNO_AUTOMATION_DIALOGS naming an answers file, every dialog is
// answered from that file in place of GTK's choosers. Without the switch the variable is ignored.
#include <memory>
#include <span>
#include <string>

#include "zuno/core/app/environment.hpp"
#include "zuno/core/dialogs/dialog_service.hpp"

namespace zuno::core::app {

// The answers-file service, or null when the run shows the real dialogs.
std::shared_ptr<dialogs::DialogService> automation_dialogs(const EnvLookup& env,
                                                           std::span<const std::string> args);

}  // namespace zuno::core::app
