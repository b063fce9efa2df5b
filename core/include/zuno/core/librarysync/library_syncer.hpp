#pragma once
// LibrarySyncer: the library sync context, one per program, shared by every root's sync
// service, the root commands and the settings that feed it. Also called `SyncContext` and
// `LibrarySyncHandle`. Every member is a shared handle, so copies see the same map and values.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "zuno/core/ipc/app_folders.hpp"
#include "zuno/core/ipc/events/emitters.hpp"
#include "zuno/core/librarysync/file_reader.hpp"
#include "zuno/core/librarysync/shared_string_list.hpp"
#include "zuno/core/runtime/async_runtime.hpp"
#include "zuno/core/runtime/cancellation.hpp"
#include "zuno/domain/settings/library.hpp"
#include "zuno/store/sync_store.hpp"

namespace zuno::core::librarysync {

inline constexpr std::uint32_t kDefaultLedgerSnapshotsKeep = 30;

struct RootSyncParts;

// The running root sync services: at most one per root, the one started last. The lock is
// held only for an edit of the map.
struct RootTasks {
    std::mutex mutex;
    std::unordered_map<std::int64_t, runtime::CancellationSource> by_root;
};

struct LibrarySyncer {
    // The covers folder, and `config`, the data folder whose `backups` holds the ledger
    // snapshots.
    std::shared_ptr<const ipc::AppFolders> folders;
    std::shared_ptr<store::SyncStore> store;
    std::shared_ptr<ipc::events::EventSink> events;
    // The program's runtime, whose blocking pool runs reads, walks, probes and trims. Not
    // owned: it outlives every copy of the context.
    runtime::AsyncRuntime* runtime = nullptr;
    // The tag reader and the cover store every scan and reported change reads files with;
    // none: the tag reader over a cover store of its own.
    std::shared_ptr<const FileReaderParts> reader_parts;
    std::shared_ptr<RootTasks> root_tasks = std::make_shared<RootTasks>();
    // Held for the whole of one root registration, so that roots are registered one at a time.
    std::shared_ptr<std::mutex> root_registration = std::make_shared<std::mutex>();
    std::shared_ptr<SharedStringList> artist_separators =
        std::make_shared<SharedStringList>(domain::default_artist_separators());
    // Bytes the cover cache is trimmed to; 0: no trim.
    std::shared_ptr<std::atomic<std::uint64_t>> cover_cache_limit_bytes =
        std::make_shared<std::atomic<std::uint64_t>>(0);
    // Held by a cover cache trim for its whole run, so that runs go one after the other.
    std::shared_ptr<std::mutex> cover_trim_lock = std::make_shared<std::mutex>();
    std::shared_ptr<std::atomic<std::uint32_t>> ledger_snapshots_keep =
        std::make_shared<std::atomic<std::uint32_t>>(kDefaultLedgerSnapshotsKeep);
    // What the services that `trigger_root_sync` starts run with; none: the program's own
    // timings and probe. Every running service holds a reference until it ends.
    std::shared_ptr<const RootSyncParts> service_parts;
};

}  // namespace zuno::core::librarysync
