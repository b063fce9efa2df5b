/*
 * Puts the library's storage functions behind two interfaces, one for the sync and one for smart
 * shuffle. The adapter holds a store and keeps no other state, so its methods need no order of
 * calls among themselves. A call goes to a function of this namespace with the held store, and
 * errors still in the store's own form are converted on the way out. Switching a root online or
 * offline is the one operation whose rules are written out here.
 */
#include "zuno/store/sync_store.hpp"

#include "zuno/store/library_roots.hpp"
#include "zuno/store/smart_shuffle.hpp"

namespace zuno::store {

// Returns true only after a write. An unknown root, a removed one and one that already has the
// wanted status all give false, which is not an error.
std::expected<bool, StoreError> set_root_availability(const Store& store, std::int64_t root_id,
                                                      bool online) {
    auto root = load_root_row(store, root_id);
    if (!root)
        return std::unexpected(std::move(root.error()));
    // The load has two layers: the outer one carries a failed read, handled above, and the inner
    // one is empty when there is no such root. A removed root is left alone, so a drive coming
    // back does not revive it.
    if (!root->has_value() || (*root)->status == kRootStatusRemoved)
        return false;
    const std::string_view wanted = online ? kRootStatusOk : kRootStatusOffline;
    // Equal status ends the call before the offline flag is worked out, so a change of `enabled`
    // alone writes nothing here.
    if ((*root)->status == wanted)
        return false;
    // The status and the flag can differ. For a disabled root that comes online, `wanted` is the
    // ok status, but the flag is `!true || !false`, so it stays offline.
    const bool offline = !online || !(*root)->enabled;
    if (auto written = set_root_status_and_offline(store, root_id, wanted, offline); !written)
        return std::unexpected(std::move(written.error()));
    return true;
}

namespace {

// Converts a store error into the application's error and passes a value through by move. Methods
// that return a call without this wrapper rely on a function whose result already fits the
// interface.
template <class T>
SyncResult<T> app(std::expected<T, StoreError> result) {
    if (!result)
        return std::unexpected(store_error_to_app_error(std::move(result.error())));
    // `*result` of a void expected has no value to move, so the void case must be split off at
    // compile time.
    if constexpr (std::is_void_v<T>)
        return {};
    else
        return std::move(*result);
}

// The store's one application type behind both interfaces.
class StoreSyncStore final : public SyncStore, public SmartShuffleSource {
  public:
    explicit StoreSyncStore(Store store) : store_(std::move(store)) {}

    SyncResult<std::int64_t> upsert_library_root(std::string_view path) override {
        // The `store::` prefix is needed: inside the class the bare name finds this method, which
        // hides the namespace's function.
        return app(store::upsert_library_root(store_, path));
    }
    SyncResult<void> mark_root_scanned(std::int64_t root_id) override {
        return store::mark_root_scanned(store_, root_id);
    }
    SyncResult<std::vector<std::string>> list_root_excludes(std::int64_t root_id) override {
        return app(store::list_root_excludes(store_, root_id));
    }
    SyncResult<bool> set_root_online(std::int64_t root_id, bool online) override {
        return app(set_root_availability(store_, root_id, online));
    }
    SyncResult<void> save_track(const ScannedTrack& track) override {
        return store::save_track(store_, track);
    }
    SyncResult<std::optional<domain::Track>> find_track_by_path(std::string_view path) override {
        return app(store::find_track_by_path(store_, path));
    }
    SyncResult<std::optional<std::int64_t>> lyrics_stamp_of_path(std::string_view path) override {
        return app(store::lyrics_stamp_of_path(store_, path));
    }
    SyncResult<void> soft_delete_track(std::int64_t track_id) override {
        return app(store::soft_delete_track(store_, track_id));
    }
    SyncResult<std::vector<std::pair<std::int64_t, std::string>>> cue_tracks_of_file(
        std::string_view audio_path) override {
        return app(store::cue_tracks_of_file(store_, audio_path));
    }
    SyncResult<std::vector<FileKeyMatch>> find_tracks_by_file_key(
        std::string_view file_key) override {
        return app(store::find_tracks_by_file_key(store_, file_key));
    }
    SyncResult<bool> relocate_track(std::int64_t track_id, const TrackLocation& target,
                                    std::string_view full_path) override {
        return app(store::relocate_track(store_, track_id, target, full_path));
    }
    SyncResult<std::unordered_map<std::string, ActivePath>> list_active_paths(
        std::int64_t root_id) override {
        return app(store::list_active_paths(store_, root_id));
    }
    SyncResult<void> save_tracks(std::span<const ScannedTrack> tracks) override {
        return store::save_tracks(store_, tracks);
    }
    SyncResult<std::uint64_t> sync_library_ledger() override {
        return app(store::sync_library_ledger(store_));
    }
    SyncResult<bool> ledger_needs_sync() override { return app(store::ledger_needs_sync(store_)); }
    SyncResult<std::vector<LedgerRow>> read_ledger_rows(
        domain::LedgerExportFilter filter) override {
        return app(store::read_ledger_rows(store_, filter));
    }
    SyncResult<void> record_scan_result(std::int64_t root_id, const ScanRunSummary& summary,
                                        std::span<const ScanIssue> issues) override {
        return app(store::record_scan_result(store_, root_id, summary, issues));
    }
    SyncResult<void> record_file_issue(std::int64_t root_id, const ScanIssue& issue) override {
        return app(store::record_file_issue(store_, root_id, issue));
    }
    SyncResult<void> clear_file_issue(std::string_view path) override {
        return app(store::clear_file_issue(store_, path));
    }
    std::expected<std::vector<domain::Track>, domain::AppError> smart_shuffle_tracks(
        domain::ShuffleMode mode) override {
        return store::smart_shuffle_tracks(store_, mode);
    }
    std::expected<std::vector<std::int64_t>, domain::AppError> smart_shuffle_ids(
        domain::ShuffleMode mode) override {
        return store::smart_shuffle_ids(store_, mode);
    }

  private:
    // Passed to the storage functions on each call.
    Store store_;
};

}  // namespace

// Each call builds a new adapter around the store it is given, so the pointers from the two
// factories never share one.
std::shared_ptr<SyncStore> make_sync_store(Store store) {
    return std::make_shared<StoreSyncStore>(std::move(store));
}

std::shared_ptr<SmartShuffleSource> make_smart_shuffle_source(Store store) {
    return std::make_shared<StoreSyncStore>(std::move(store));
}

}  // namespace zuno::store
