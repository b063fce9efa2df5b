#pragma once
// The one application object: shared handles to every service, assembled by the services stage
// and registered only after every start-up stage has succeeded. Never mutated after it is
// built; each member carries its own synchronisation.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "zuno/core/ipc/app_folders.hpp"
#include "zuno/core/ipc/crash_report.hpp"
#include "zuno/core/runtime/set_once_slot.hpp"

// The services are only named here: a command body includes the header of the one it calls.
namespace zuno::audio {
struct EngineHandle;
}
namespace zuno::store {
struct Store;
}
namespace zuno::core {
class SettingsService;
}
namespace zuno::core::playback {
class EngineReportHandler;
}
namespace zuno::core::volume {
class VolumeSaver;
}
namespace zuno::core::session {
class SessionSaver;
}
namespace zuno::core::catalog {
struct CatalogStore;
}
namespace zuno::core::playlists {
struct PlaylistsState;
class PlaylistFilesState;
}  // namespace zuno::core::playlists
namespace zuno::core::external {
class ExternalFileRegistry;
}
namespace zuno::core::covers {
class Covers;
}
namespace zuno::core::theme {
struct ThemeStore;
}
namespace zuno::core::usercss {
struct UserCssState;
}
namespace zuno::core::queue {
struct PlayQueue;
}
namespace zuno::core::playback {
struct PlaybackContext;
}
namespace zuno::core::librarysync {
struct LibrarySyncer;
}
namespace zuno::core::timers {
class Timers;
}
namespace zuno::core::enrich {
class EnrichHost;
struct EnrichShared;
}  // namespace zuno::core::enrich
namespace zuno::core::backup {
struct BackupService;
}

namespace zuno::core::time_machine {
class LocalZone;
}

namespace zuno::core::lyrics_index {
class LyricsIndexHandle;
}

namespace zuno::core::online {
struct OnlineContext;
}

namespace zuno::core::mb_match {
class MatchRunner;
}

namespace zuno::core::integration::media_controls {
class MediaControlsState;
}
namespace zuno::core::integration::tray {
class TrayState;
}

namespace zuno::core::update {
class UpdateService;
}

namespace zuno::core::ipc {

// What the previous run's crash marker said, and whether the crash prompt is still offered.
struct CrashNotice {
    std::optional<crash::CrashReport> report;
    std::atomic<bool> offered{false};
};

// When the last track notification was let through its rate limit; none at start.
struct LastNotificationTime {
    std::mutex mutex;
    std::optional<std::chrono::steady_clock::time_point> at;
};

struct AppState {
    std::shared_ptr<const AppFolders> folders;
    std::shared_ptr<const store::Store> store;       // the two pools of library.db
    std::shared_ptr<SettingsService> settings;       // the loaded settings
    std::shared_ptr<catalog::CatalogStore> catalog;  // the store's catalogue handles
    // The playlist commands' store and clock.
    std::shared_ptr<playlists::PlaylistsState> playlists;
    // The playlist file import waiting for its confirmation, and its token counter.
    std::shared_ptr<playlists::PlaylistFilesState> playlist_files;
    // The files opened from outside the library this run, under negative ids.
    std::shared_ptr<external::ExternalFileRegistry> external_files;
    // The play queue behind its mutex, with the restore notice beside it.
    std::shared_ptr<queue::PlayQueue> queue;
    // Track preparation: the playback lock and the slots of the queue and the opened files.
    std::shared_ptr<playback::PlaybackContext> playback;
    // Safe mode for this run: decided at start, switched by the safe-mode commands and by a
    // second launch with "--safe-mode"; never stored.
    std::shared_ptr<std::atomic<bool>> safe_mode = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<CrashNotice> crash_notice = std::make_shared<CrashNotice>();
    std::shared_ptr<theme::ThemeStore> themes;        // the themes folder and the import slot
    std::shared_ptr<usercss::UserCssState> user_css;  // holds the same safe-mode flag
    // The running engine, or the error of its failed start; absent when no engine was started.
    std::shared_ptr<zuno::audio::EngineHandle> engine;
    std::shared_ptr<playback::EngineReportHandler> engine_events;  // the engine's sink
    std::shared_ptr<volume::VolumeSaver> volume_saver;             // with the engine
    // The one writer of the saved playback session, with its autosave's stop flag and signal.
    std::shared_ptr<session::SessionSaver> session_saver;
    // Stop-after-current and the sleep timer, with their task's wake and stop flag.
    std::shared_ptr<timers::Timers> timers;
    // What the background enrichment worker asks of the program: its online switches (all
    // off in safe mode) and whether music is playing.
    std::shared_ptr<enrich::EnrichHost> enrich_host;
    // The background worker's shared record (its host is `enrich_host`), read by `enrich_status`.
    std::shared_ptr<enrich::EnrichShared> enrich;
    // The cover store, folder images and thumbnails, with the caches the process shares.
    std::shared_ptr<core::covers::Covers> covers;
    // The library sync context every root's sync service shares, with the library settings
    // applied.
    std::shared_ptr<librarysync::LibrarySyncer> library_sync;
    // The backup locks, the backup dialog flag and the pending backup; the weekly task holds it.
    std::shared_ptr<backup::BackupService> backups;
    // The time zone of the time machine's local days; absent: the system's, read per report.
    std::shared_ptr<const time_machine::LocalZone> local_zone;
    // The lyrics search index: its task's wake and flag, shared with the settings steps and
    // the lyrics search.
    std::shared_ptr<lyrics_index::LyricsIndexHandle> lyrics_index;
    // The online gate, the lookup permits, the online client (absent when it could not be
    // built) and the background worker's wake.
    std::shared_ptr<online::OnlineContext> online;
    // The one match run: the record of the current or last run and its stop request.
    std::shared_ptr<mb_match::MatchRunner> match_runner;
    // The system media controls, once their set-up got to its end; filled once.
    std::shared_ptr<SetOnceSlot<integration::media_controls::MediaControlsState>> media_controls =
        std::make_shared<SetOnceSlot<integration::media_controls::MediaControlsState>>();
    // The tray, once it was made; filled once, and never when the panel shows no tray icons.
    std::shared_ptr<SetOnceSlot<integration::tray::TrayState>> tray =
        std::make_shared<SetOnceSlot<integration::tray::TrayState>>();
    // The updater: its client, status and task; absent only in tests that build no services.
    std::shared_ptr<update::UpdateService> updates;
    // The track id of the latest track start a notification task was started for.
    std::shared_ptr<std::atomic<std::int64_t>> notified_track_id =
        std::make_shared<std::atomic<std::int64_t>>(0);
    std::shared_ptr<LastNotificationTime> last_notification_at =
        std::make_shared<LastNotificationTime>();
    // Deferred: the other services come with their modules.
    // Set by the first run of the shutdown sequence; never cleared.
    std::shared_ptr<std::atomic<bool>> shutdown_started =
        std::make_shared<std::atomic<bool>>(false);
};

}  // namespace zuno::core::ipc
