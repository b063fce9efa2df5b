/*
 * Builds the ordered list of named steps that bring the running program into line with a set of
 * settings. Nothing is applied while the list is built: each step is a callback that receives the
 * settings when the list is run. Helpers append their groups to one shared list, and the log level
 * and the wake-up steps follow, so the order of the pushes is the order of the list. A step whose
 * service is absent from the state is left out, not added as one that does nothing. The callbacks
 * capture copies of what they need, never a reference to the state or the parts.
 */
#include "zuno/core/commands/settings/program_settings_appliers.hpp"

#include "zuno/core/audio/engine_settings.hpp"
#include "zuno/core/integration/autostart/launch_at_login.hpp"
#include "zuno/core/integration/shortcuts/global_shortcuts.hpp"
#include "zuno/core/layout/compact_on_top.hpp"
#include "zuno/core/librarysync/library_syncer.hpp"
#include "zuno/core/logger/logger.hpp"
#include "zuno/core/lyrics_index/lyrics_index.hpp"
#include "zuno/core/online/online_gate.hpp"
#include "zuno/core/playback/playback_links.hpp"
#include "zuno/core/playback/steps/next_track_feed.hpp"
#include "zuno/core/update/update_service.hpp"
#include "zuno/core/window/window_frame.hpp"

namespace zuno::core {
namespace {

// Engine and queue are needed together: with either one absent the whole group is skipped, the
// audio step included, although that step uses the engine alone.
void add_engine_steps(SettingsAppliers& steps, const ipc::AppState& state) {
    if (!state.engine || !state.queue) {
        return;
    }
    // The queue is dereferenced on every run without a test; the early return above is what makes
    // that valid.
    steps.push_back({"playback_to_engine",
                     [engine = state.engine, queue = state.queue](const domain::Settings& s) {
                         audio::apply_playback_settings_to_engine(engine.get(), *queue, s.playback);
                     }});
    // Placed after playback_to_engine, so the new playback settings have been handed to the engine
    // before a preload is scheduled. The links are taken from the state now, while the list is
    // built, and the step ignores the settings it is given.
    if (state.playback) {
        steps.push_back(
            {"next_track_feed", [links = playback::playback_links(state)](const domain::Settings&) {
                 playback::queue_steps::schedule_next_track_preload(links);
             }});
    }
    steps.push_back({"audio_to_engine", [engine = state.engine](const domain::Settings& s) {
                         audio::apply_audio_settings_to_engine(engine.get(), s.audio);
                     }});
}

void add_library_sync_steps(SettingsAppliers& steps, const ipc::AppState& state,
                            const SettingsApplyParts& parts) {
    if (!state.library_sync) {
        return;
    }
    // One copy serves the three steps below, each of which captures it again by value and
    // dereferences it unchecked, relying on the test above.
    const auto syncer = state.library_sync;
    steps.push_back({"artist_separators", [syncer](const domain::Settings& s) {
                         librarysync::apply_artist_separators(*syncer, s.library);
                     }});
    // The trim starter is copied out of the parts at build time and handed on with the library
    // settings at each run.
    steps.push_back(
        {"cover_cache_limit", [syncer, start = parts.start_cover_trim](const domain::Settings& s) {
             librarysync::apply_cover_cache_limit(*syncer, s.library, start);
         }});
    steps.push_back({"ledger_snapshots_keep", [syncer](const domain::Settings& s) {
                         librarysync::apply_ledger_snapshots_keep(*syncer, s.library);
                     }});
}

// The three settings that change the main window itself, in this order.
void add_window_steps(SettingsAppliers& steps, const ipc::AppState& state,
                      const SettingsApplyParts& parts) {
    if (!parts.app) {
        return;
    }
    // Copied because the parts may be a temporary of the caller, as in update_settings, and be
    // gone by the time the steps run.
    const ipc::AppHandle app = *parts.app;
    steps.push_back({"native_title_bar", [app](const domain::Settings& s) {
                         windowing::set_native_title_bar(app, s.general.native_title_bar);
                     }});
    steps.push_back({"compact_always_on_top", [app](const domain::Settings& s) {
                         layout::set_compact_always_on_top(app, s);
                     }});
    // Resolved once, while the list is built. Without folders in the state the path is empty, and
    // the theme step is still added and passes that empty path on.
    const auto themes = state.folders ? state.folders->themes : std::filesystem::path();
    steps.push_back({"window_frame_theme", [app, themes](const domain::Settings& s) {
                         windowing::apply_window_frame_theme(app, s, themes);
                     }});
}

// What reaches outside the window: the login entry, then the system-wide shortcuts.
void add_desktop_steps(SettingsAppliers& steps, const SettingsApplyParts& parts) {
    // The same condition as for the window steps: without an app handle neither group is in the
    // list.
    if (!parts.app) {
        return;
    }
    const ipc::AppHandle app = *parts.app;
    steps.push_back({"launch_at_login", [app](const domain::Settings& s) {
                         integration::autostart::apply_launch_at_login(app,
                                                                       s.general.launch_at_login);
                     }});
    steps.push_back({"global_shortcuts", [app](const domain::Settings& s) {
                         integration::shortcuts::register_global_shortcuts(app, s.general);
                     }});
}

}  // namespace

// With every service and the app present the list holds 15 steps: three each for engine, library
// sync and window, two for the desktop, then log level and three wake-ups. With an empty state and
// no app it holds just log_level.
SettingsAppliers program_settings_appliers(const ipc::AppState& state,
                                           const SettingsApplyParts& parts) {
    SettingsAppliers steps;
    add_engine_steps(steps, state);
    add_library_sync_steps(steps, state, parts);
    add_window_steps(steps, state, parts);
    add_desktop_steps(steps, parts);
    // Captures nothing and depends on no service, so it is added unconditionally.
    steps.push_back({"log_level", [](const domain::Settings& s) {
                         logger::apply_log_level(s.advanced.log_level);
                     }});
    // The online gate from the master switch, and the background worker woken to read it.
    if (state.online) {
        steps.push_back({"online_gate", [online = state.online](const domain::Settings&) {
                             online::wake_background_worker(*online);
                         }});
    }
    // Checks switched off close the update client's gate; switched on, the task wakes.
    if (state.updates) {
        steps.push_back({"update_service_wake", [updates = state.updates](const domain::Settings&) {
                             update::wake_update_service(*updates);
                         }});
    }
    // Last, whatever the group: the lyrics search index reads its setting again.
    if (state.lyrics_index) {
        steps.push_back(
            {"lyrics_index_wake", [index = state.lyrics_index](const domain::Settings&) {
                 // No setting travels with the signal.
                 index->wake().notify_one();
             }});
    }
    return steps;
}

}  // namespace zuno::core
