#pragma once
// Whether a library root can be used now, and recording the answer: the root's status "ok" or
// "offline", its tracks' offline mark, a log line and `library:changed` when that changed the
// root.
#include <chrono>
#include <filesystem>
#include <functional>

#include "zuno/core/librarysync/library_syncer.hpp"
#include "zuno/core/librarysync/sync_paths.hpp"

namespace zuno::core::librarysync {

inline constexpr std::chrono::seconds kRootProbeLimit{5};

// The probe's file-system work: the root's metadata, following a link at the root, names a
// folder, and that folder can be opened for listing. Blocking.
bool root_is_listable(const std::filesystem::path& root);

using RootCheck = std::function<bool(const std::filesystem::path&)>;

// `check` on the runtime's blocking pool, answered within `limit`: a check that runs over, or
// fails as a task, answers unreachable and is left to finish on its own. Without a runtime the
// check runs on the calling thread.
bool probe_root_reachable(runtime::AsyncRuntime* runtime, const std::filesystem::path& root,
                          std::chrono::steady_clock::duration limit = kRootProbeLimit,
                          const RootCheck& check = root_is_listable);

// Records the root online or offline through the store's `set_root_online`. When that changed
// the root: logs "Library root availability changed" and emits `library:changed`. A failure is
// logged and otherwise ignored.
void record_root_availability(const LibrarySyncer& syncer, const RootSyncConfig& config,
                              bool online);

}  // namespace zuno::core::librarysync
