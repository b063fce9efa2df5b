#pragma once
// Applying the settings to the running program after they were stored: one list of steps in a
// fixed order, each taking its values from the snapshot its call produced. No step fails the
// caller; each reports its own trouble in the log. The engine treats repeated values as no-ops,
// so the whole list runs after every successful change, whatever group it touched.
#include <functional>
#include <string_view>
#include <vector>

#include "zuno/core/librarysync/apply_library_settings.hpp"
#include "zuno/core/settings/apply_order.hpp"
#include "zuno/domain/settings/settings.hpp"

namespace zuno::core::ipc {
struct AppState;
}

namespace zuno::core {

struct SettingsApplier {
    std::string_view name;
    std::function<void(const domain::Settings&)> apply;
};
using SettingsAppliers = std::vector<SettingsApplier>;

// What the steps start that a test may want to see; empty members: the program's own.
struct SettingsApplyParts {
    librarysync::CoverTrimStarter start_cover_trim;
};

// The program's steps over the services of `state` (each keeps its own share of them): the
// playback group to the engine, the next-track feed, the audio group to the engine (these
// three when an engine runs), the artist separators, the cover cache limit (a trim when it
// changed) and the ledger snapshots to keep (when the library sync runs), and the log level.
SettingsAppliers program_settings_appliers(const ipc::AppState& state,
                                           const SettingsApplyParts& parts = {});

// Waits for `turn`, runs every step with `settings` in order (a step that throws is logged and
// the next one runs), then passes the turn on.
void apply_settings_in_turn(SettingsApplyTurn turn, const SettingsAppliers& appliers,
                            const domain::Settings& settings);

}  // namespace zuno::core
