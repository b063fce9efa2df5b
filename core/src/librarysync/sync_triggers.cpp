/*
 * Starts, replaces and stops the background sync service of each library root. A map from root id
 * to cancellation source, guarded by one mutex, holds the means to stop each service; the service
 * thread gets the matching token. Starting a root that already has an entry cancels the earlier
 * service, but only after the new thread has been started. Nothing here waits for a cancelled
 * service to end.
 */
#include "zuno/core/librarysync/sync_triggers.hpp"

#include <functional>
#include <string>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>

#include <fmt/format.h>

#include "zuno/core/librarysync/root_sync.hpp"
#include "zuno/domain/thread_name.hpp"
#include "zuno/store/library_roots.hpp"

namespace zuno::core::librarysync {

namespace {

// A thread starter supplied in `parts` takes precedence; otherwise the thread is detached, so its
// end can be requested through the cancellation token but not joined.
void start_service_thread(const RootSyncParts* parts, std::function<void()> body) {
    if (parts && parts->start_thread) {
        parts->start_thread(std::move(body));
        return;
    }
    std::thread(std::move(body)).detach();
}

}  // namespace

// An empty root path is answered as success without starting anything. If the excludes cannot be
// loaded, the error is returned and a service already running is left alone.
std::expected<void, domain::AppError> trigger_root_sync(const LibrarySyncer& syncer,
                                                        std::int64_t root_id,
                                                        std::string_view root_path) {
    if (root_path.empty()) {
        return {};
    }
    auto excludes = syncer.store->list_root_excludes(root_id);
    if (!excludes) {
        return std::unexpected(std::move(excludes.error()));
    }
    return start_root_sync(syncer, RootSyncConfig{std::filesystem::path(std::string(root_path)),
                                                  std::move(*excludes), root_id});
}

std::expected<void, domain::AppError> start_root_sync(const LibrarySyncer& syncer,
                                                      RootSyncConfig config) {
    // Read before `config` is moved into the thread's closure, since the id is still needed
    // afterwards.
    const std::int64_t root_id = config.root_id;
    bool started = true;
    std::error_code no_thread;
    bool left_without_service = false;
    {
        // Held from the thread's start until its source is stored, so that a concurrent stop or
        // start of this root cannot run between the two and miss the new service.
        std::lock_guard lock(syncer.root_tasks->mutex);
        auto& tasks = syncer.root_tasks->by_root;
        runtime::CancellationSource source;
        try {
            // The closure owns its copy of `syncer` and the moved config, because it runs on after
            // this function has returned.
            start_service_thread(syncer.service_parts.get(), [syncer, config = std::move(config),
                                                              token = source.token()]() mutable {
                domain::set_current_thread_name(fmt::format("zuno-sync-{}", config.root_id));
                const auto parts = syncer.service_parts;
                run_root_sync(syncer, std::move(config), std::move(token),
                              parts ? *parts : RootSyncParts{});
            });
        } catch (const std::system_error& error) {
            started = false;
            no_thread = error.code();
            // With an earlier service still in the map, a failed start changes nothing: that
            // service keeps running and the root keeps its online state. Only a root without one
            // is marked offline below.
            left_without_service = !tasks.contains(root_id);
        }
        if (started) {
            if (auto running = tasks.find(root_id); running != tasks.end()) {
                running->second.cancel();
                tasks.erase(running);
            }
            tasks.emplace(root_id, std::move(source));
            return {};
        }
    }
    // Done after the lock's scope has ended, so the store is not called while other starts and
    // stops wait for the mutex.
    if (left_without_service) {
        // Best effort: the answer below is the failure the caller reports either way.
        (void)syncer.store->set_root_online(root_id, false);
    }
    return std::unexpected(
        store::library_path_error_to_app_error(store::LibraryPathError::access(no_thread)));
}

// Removing the entry along with the cancel lets a later start treat the root as having no service.
// An unknown id is ignored.
void stop_root_sync(const LibrarySyncer& syncer, std::int64_t root_id) {
    std::lock_guard lock(syncer.root_tasks->mutex);
    auto& tasks = syncer.root_tasks->by_root;
    if (auto running = tasks.find(root_id); running != tasks.end()) {
        running->second.cancel();
        tasks.erase(running);
    }
}

void cancel_library_sync(const LibrarySyncer& syncer) {
    std::unordered_map<std::int64_t, runtime::CancellationSource> taken;
    {
        std::lock_guard lock(syncer.root_tasks->mutex);
        // The swap empties the shared map in one step, so the sources can be cancelled without
        // holding the lock. A service started after it lands in the emptied map and is not
        // cancelled here.
        taken.swap(syncer.root_tasks->by_root);
    }
    for (auto& [root_id, source] : taken) {
        source.cancel();
    }
}

}  // namespace zuno::core::librarysync
