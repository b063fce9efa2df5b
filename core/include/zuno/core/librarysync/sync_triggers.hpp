#pragma once
// Starting and stopping the root sync services, through the syncer's `root_tasks`: at most one
// token per root, the one whose service was started last. Nothing here waits for a service to
// end: a cancelled service stops at its next cancellation point.
#include <cstdint>
#include <expected>
#include <string_view>

#include "zuno/core/librarysync/library_syncer.hpp"
#include "zuno/domain/app_error.hpp"

namespace zuno::core::librarysync {

inline constexpr std::string_view kLibraryTarget = "zuno_lib::library";

// (Re)starts the sync service of one root: reads its excludes through the syncer's SyncStore
// (their failure is the answer, and nothing else happens), then, under the `root_tasks` lock,
// cancels and drops the root's running token, makes a new one and starts `run_root_sync` on a
// detached thread of its own. An empty path starts nothing. Returns once the thread is started.
std::expected<void, domain::AppError> trigger_root_sync(const LibrarySyncer& syncer,
                                                        std::int64_t root_id,
                                                        std::string_view root_path);

// Stops the root's running service, if it has one: removes its entry and cancels its token.
void stop_root_sync(const LibrarySyncer& syncer, std::int64_t root_id);

// The shutdown step "syncer": takes the whole `root_tasks` map, leaving it empty, and cancels
// and drops every token in it.
void cancel_library_sync(const LibrarySyncer& syncer);

}  // namespace zuno::core::librarysync
