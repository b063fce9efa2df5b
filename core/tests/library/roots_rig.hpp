#pragma once
// Library roots over a real library.db in a temporary folder: a syncer whose SyncStore is the
// counting decorator of the scan tests, root sync services with a short start delay over real
// folders, plain-SQL looks at the rows, and a stop that waits for every started service to end.
#include <algorithm>
#include <optional>
#include <vector>

#include "librarysync/scan_rig.hpp"
#include "librarysync/sync_waiting.hpp"
#include "zuno/core/librarysync/root_sync.hpp"
#include "zuno/core/librarysync/sync_triggers.hpp"
#include "zuno/testing/sql_file.hpp"

namespace zuno::core::library::testing {

namespace stdfs = std::filesystem;
using librarysync::testing::holds_within;
using librarysync::testing::RecordingEventSink;
using librarysync::testing::SyncStoreDecorator;

class RootsRig {
  public:
    RootsRig() : folder_("zuno-roots"), disk_(folder_.path() / "disk") {
        stdfs::create_directories(disk_);
        auto opened = store::open_store(folder_.path() / "library.db");
        if (!opened) {
            throw std::runtime_error(opened.error().debug());
        }
        store_ = opened->store;
        sync_ = std::make_shared<SyncStoreDecorator>(store::make_sync_store(store_));
        auto folders = std::make_shared<ipc::AppFolders>();
        folders->config = folder_.path() / "config";
        folders->local = folder_.path() / "local";
        folders->covers = folders->local / "covers";
        folders->backups = folders->config / "backups";
        stdfs::create_directories(folders->covers);
        syncer_.folders = folders;
        syncer_.store = sync_;
        syncer_.events = events_;
        syncer_.runtime = &runtime_;
        auto parts = std::make_shared<librarysync::RootSyncParts>();
        parts->timings.start_delay = std::chrono::milliseconds(10);
        parts->timings.offline_wait = std::chrono::milliseconds(200);
        parts->timings.probe_limit = std::chrono::seconds(5);
        syncer_.service_parts = parts;
        parts_ = parts.get();
        sql_ = std::make_unique<zuno::testing::SqlFile>(folder_.path() / "library.db");
    }
    ~RootsRig() {
        stop_services();
        store::close_store_pools(store_);
    }
    RootsRig(const RootsRig&) = delete;
    RootsRig& operator=(const RootsRig&) = delete;

    // Cancels every running service and waits for all started ones to end: each holds the
    // service parts until it returns.
    bool stop_services() {
        librarysync::cancel_library_sync(syncer_);
        return holds_within([&] { return syncer_.service_parts.use_count() == 1; },
                            std::chrono::seconds(60));
    }

    // A folder under the rig's disk, made with its parents.
    stdfs::path folder(const stdfs::path& relative) const {
        const auto path = disk_ / relative;
        stdfs::create_directories(path);
        return path;
    }
    const stdfs::path& disk() const { return disk_; }

    // The root ids with a running service, ascending.
    std::vector<std::int64_t> running() const {
        std::vector<std::int64_t> ids;
        std::lock_guard lock(syncer_.root_tasks->mutex);
        for (const auto& [id, source] : syncer_.root_tasks->by_root) {
            ids.push_back(id);
        }
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // The source of the root's running service (a copy shares its state).
    std::optional<runtime::CancellationSource> service_of(std::int64_t root_id) const {
        std::lock_guard lock(syncer_.root_tasks->mutex);
        const auto found = syncer_.root_tasks->by_root.find(root_id);
        if (found == syncer_.root_tasks->by_root.end()) {
            return std::nullopt;
        }
        return found->second;
    }

    // A root row written directly: path, enabled and status as given.
    std::int64_t add_root_row(const stdfs::path& path, bool enabled = true,
                              std::string_view status = "ok") {
        sql_->exec("INSERT INTO library_roots (path, added_at, enabled, status) VALUES (" +
                   zuno::testing::sql_quote(path.string()) + ", 1000, " + (enabled ? "1" : "0") +
                   ", " + zuno::testing::sql_quote(std::string(status)) + ")");
        return std::stoll(sql_->one("SELECT max(id) FROM library_roots"));
    }
    void add_exclude(std::int64_t root_id, const std::string& rel_path) {
        sql_->exec("INSERT INTO library_excludes (root_id, rel_path) VALUES (" +
                   std::to_string(root_id) + ", " + zuno::testing::sql_quote(rel_path) + ")");
    }
    // "path|enabled|status" of the root, or "none".
    std::string root_row(std::int64_t root_id) {
        const auto rows = sql_->rows(
            "SELECT path || '|' || enabled || '|' || status FROM "
            "library_roots WHERE id = " +
            std::to_string(root_id));
        return rows.empty() ? "none" : rows.front();
    }
    std::int64_t root_count() {
        return std::stoll(sql_->one("SELECT count(*) FROM library_roots"));
    }

    const store::Store& store() const { return store_; }
    librarysync::LibrarySyncer& syncer() { return syncer_; }
    // What the services run with; set before the services it is meant for start.
    librarysync::RootSyncParts& parts() { return *parts_; }
    SyncStoreDecorator& sync() { return *sync_; }
    RecordingEventSink& events() { return *events_; }
    zuno::testing::SqlFile& sql() { return *sql_; }

  private:
    zuno::testing::TempFolder folder_;
    stdfs::path disk_;
    store::Store store_;
    std::shared_ptr<SyncStoreDecorator> sync_;
    std::shared_ptr<RecordingEventSink> events_ = std::make_shared<RecordingEventSink>();
    runtime::AsyncRuntime runtime_{runtime::RuntimeOptions{2, {}}};
    librarysync::LibrarySyncer syncer_;
    // The syncer's own, not a second owner: `stop_services` counts the owners.
    librarysync::RootSyncParts* parts_ = nullptr;
    std::unique_ptr<zuno::testing::SqlFile> sql_;
};

}  // namespace zuno::core::library::testing
