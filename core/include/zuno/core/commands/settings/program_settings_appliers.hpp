#pragma once
// The program's list of settings steps, over the running services.
#include <optional>

#include "zuno/core/ipc/app_handle.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/librarysync/apply_library_settings.hpp"
#include "zuno/core/settings/settings_appliers.hpp"

namespace zuno::core {

// What the steps start that a test may want to see; empty members: the program's own.
struct SettingsApplyParts {
    librarysync::CoverTrimStarter start_cover_trim;
    // Where the main window and the layout state are found; without it the window steps are
    // left out.
    std::optional<ipc::AppHandle> app;
};

// The parts with only the window's way in set.
inline SettingsApplyParts window_apply_parts(const ipc::AppHandle& app) {
    SettingsApplyParts parts;
    parts.app = app;
    return parts;
}

// The program's steps over the services of `state` (each keeps its own share of them): the
// playback group to the engine, the next-track feed, the audio group to the engine (these
// three when an engine runs), the artist separators, the cover cache limit (a trim when it
// changed) and the ledger snapshots to keep (when the library sync runs), the native title
// bar, the compact player on top, the window frame theme, the launch-at-login entry and the
// system-wide shortcuts (these five with `parts.app`), the log
// level, the wake of the update service (when there is one), and last the wake of the lyrics
// search index (when it runs).
SettingsAppliers program_settings_appliers(const ipc::AppState& state,
                                           const SettingsApplyParts& parts = {});

}  // namespace zuno::core
