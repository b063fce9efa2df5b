#pragma once
// Applying the settings to the running program after they were stored: one list of steps in a
// fixed order (the program's list is made where every service is in reach, by the settings
// commands), each taking its values from the snapshot its call produced. No step fails the
// caller; each reports its own trouble in the log. The engine treats repeated values as no-ops,
// so the whole list runs after every successful change, whatever group it touched.
#include <functional>
#include <string_view>
#include <vector>

#include "zuno/core/settings/apply_order.hpp"
#include "zuno/domain/settings/settings.hpp"

namespace zuno::core {

struct SettingsApplier {
    std::string_view name;
    std::function<void(const domain::Settings&)> apply;
};
using SettingsAppliers = std::vector<SettingsApplier>;

// Waits for `turn`, runs every step with `settings` in order (a step that throws is logged and
// the next one runs), then passes the turn on.
void apply_settings_in_turn(SettingsApplyTurn turn, const SettingsAppliers& appliers,
                            const domain::Settings& settings);

}  // namespace zuno::core
