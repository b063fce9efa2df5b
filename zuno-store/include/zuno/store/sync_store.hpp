#pragma once
// SyncStore: the one interface through which the library sync service reaches the catalogue
// (elsewhere also called `LibrarySyncHost`). Each operation is a blocking call that the sync
// service runs on its blocking pool, and each fails with the application error already made
// from the store error (code unchanged, severity high). The operations keep the interface's
// order.
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "zuno/domain/app_error.hpp"
#include "zuno/domain/ledger_export.hpp"
#include "zuno/domain/track.hpp"
#include "zuno/store/health.hpp"
#include "zuno/store/ledger.hpp"
#include "zuno/store/save_tracks.hpp"
#include "zuno/store/store.hpp"
#include "zuno/store/sync_lookups.hpp"

namespace zuno::store {

template <class T>
using SyncResult = std::expected<T, domain::AppError>;

class SyncStore {
  public:
    virtual ~SyncStore() = default;

    // 1. Adds a library root or revives a removed one; gives its id.
    virtual SyncResult<std::int64_t> upsert_library_root(std::string_view path) = 0;
    // 2. Stamps a root's last scan time.
    virtual SyncResult<void> mark_root_scanned(std::int64_t root_id) = 0;
    // 3. The excluded folders of a root.
    virtual SyncResult<std::vector<std::string>> list_root_excludes(std::int64_t root_id) = 0;
    // 4. Root availability (also called `set_root_online`): unless the root is missing, removed
    // or already in that state, sets its status to "ok" or "offline" and marks its tracks
    // (offline unless the root is reachable and enabled). True when it changed the root: the
    // caller logs and announces the change only then.
    virtual SyncResult<bool> set_root_online(std::int64_t root_id, bool online) = 0;
    // 5. Saves one scanned track in a transaction of its own.
    virtual SyncResult<void> save_track(const ScannedTrack& track) = 0;
    // 6. The full track at a path.
    virtual SyncResult<std::optional<domain::Track>> find_track_by_path(std::string_view path) = 0;
    // 7. The sidecar-lyrics fingerprint at a path.
    virtual SyncResult<std::optional<std::int64_t>> lyrics_stamp_of_path(std::string_view path) = 0;
    // 8. Marks a track missing.
    virtual SyncResult<void> soft_delete_track(std::int64_t track_id) = 0;
    // 9. The present CUE tracks cut from one audio file.
    virtual SyncResult<std::vector<std::pair<std::int64_t, std::string>>> cue_tracks_of_file(
        std::string_view audio_path) = 0;
    // 10. Every track with a given file key.
    virtual SyncResult<std::vector<FileKeyMatch>> find_tracks_by_file_key(
        std::string_view file_key) = 0;
    // 11. Moves a track row to a new root and path.
    virtual SyncResult<bool> relocate_track(std::int64_t track_id, const TrackLocation& target,
                                            std::string_view full_path) = 0;
    // 12. Every known path under a root with what a scan compares.
    virtual SyncResult<std::unordered_map<std::string, ActivePath>> list_active_paths(
        std::int64_t root_id) = 0;
    // 13. Saves a batch of scanned tracks in one transaction: all of them or none.
    virtual SyncResult<void> save_tracks(std::span<const ScannedTrack> tracks) = 0;
    // 14. Brings the library ledger in step with the keyed tracks; the rows it changed.
    virtual SyncResult<std::uint64_t> sync_library_ledger() = 0;
    // 15. Whether a keyed track changed after the ledger's last synchronisation.
    virtual SyncResult<bool> ledger_needs_sync() = 0;
    // 16. The ledger rows the filter takes, in the readers' order.
    virtual SyncResult<std::vector<LedgerRow>> read_ledger_rows(
        domain::LedgerExportFilter filter) = 0;
    // 17. Records a finished full scan of a root: its issues and its run row, in one transaction.
    virtual SyncResult<void> record_scan_result(std::int64_t root_id, const ScanRunSummary& summary,
                                                std::span<const ScanIssue> issues) = 0;
    // 18. Records one unreadable file as an issue of its root.
    virtual SyncResult<void> record_file_issue(std::int64_t root_id, const ScanIssue& issue) = 0;
    // 19. Deletes the issue rows of a path.
    virtual SyncResult<void> clear_file_issue(std::string_view path) = 0;
};

// Root availability over the store: load the root; unless it is missing, removed or already in
// the asked state, write the new status and the tracks' offline mark together in one
// transaction (set when the root is unreachable or disabled, cleared for a reachable, enabled
// root). True when it wrote them. A failed write leaves both as they were, so the next call with
// the same value tries again. Reading fails with "DB_LIST_ROOTS_FAILED", writing with
// "DB_SAVE_ROOT_FAILED".
std::expected<bool, StoreError> set_root_availability(const Store& store, std::int64_t root_id,
                                                      bool online);

// The store's implementation of the interface.
std::shared_ptr<SyncStore> make_sync_store(Store store);

}  // namespace zuno::store
