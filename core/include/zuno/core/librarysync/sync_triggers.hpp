#pragma once
// Starting and stopping the root sync services, through the syncer's `root_tasks`: at most one
// token per root, the one whose service was started last. Nothing here waits for a service to
// end: a cancelled service stops at its next cancellation point.
#include <cstdint>
#include <expected>
#include <string_view>

#include "zuno/core/librarysync/library_syncer.hpp"
#include "zuno/core/librarysync/sync_paths.hpp"
#include "zuno/domain/app_error.hpp"

namespace zuno::core::librarysync {

inline constexpr std::string_view kLibraryTarget = "zuno_lib::library";

// (Re)starts the sync service of one root: reads its excludes through the syncer's SyncStore
// (their failure is the answer, and nothing else happens), then starts the service as
// `start_root_sync` does. An empty path starts nothing. Returns once the thread is started.
std::expected<void, domain::AppError> trigger_root_sync(const LibrarySyncer& syncer,
                                                        std::int64_t root_id,
                                                        std::string_view root_path);

// (Re)starts the sync service of `config.root_id` with the excludes given: under the
// `root_tasks` lock, starts `run_root_sync` on a detached thread of its own with a new token,
// then cancels and replaces the root's running token. When no thread can be made the running
// service, if any, goes on; a root left without one is recorded offline (its status and its
// tracks, as an unreachable root is) so that no list shows it as syncing, and the answer is the
// folder-access error of the system's error ("LIBRARY_PATH_OPEN_FAILED" for the usual EAGAIN).
std::expected<void, domain::AppError> start_root_sync(const LibrarySyncer& syncer,
                                                      RootSyncConfig config);

// Stops the root's running service, if it has one: removes its entry and cancels its token.
void stop_root_sync(const LibrarySyncer& syncer, std::int64_t root_id);

// The shutdown step "syncer": takes the whole `root_tasks` map, leaving it empty, and cancels
// and drops every token in it.
void cancel_library_sync(const LibrarySyncer& syncer);

}  // namespace zuno::core::librarysync
