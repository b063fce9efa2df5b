#include "zuno/core/librarysync/sync_triggers.hpp"

#include <functional>
#include <string>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>

#include <fmt/format.h>

#include "zuno/core/librarysync/root_sync.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/domain/thread_name.hpp"

namespace zuno::core::librarysync {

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
    RootSyncConfig config{std::filesystem::path(std::string(root_path)), std::move(*excludes),
                          root_id};

    std::lock_guard lock(syncer.root_tasks->mutex);
    auto& tasks = syncer.root_tasks->by_root;
    if (auto running = tasks.find(root_id); running != tasks.end()) {
        running->second.cancel();
        tasks.erase(running);
    }
    runtime::CancellationSource source;
    try {
        std::function<void()> body = [syncer, config = std::move(config),
                                       token = source.token()]() mutable {
            domain::set_current_thread_name(fmt::format("zuno-sync-{}", config.root_id));
            const auto parts = syncer.service_parts;
            run_root_sync(syncer, std::move(config), std::move(token),
                          parts ? *parts : RootSyncParts{});
        };
        if (syncer.service_parts && syncer.service_parts->start_thread) {
            syncer.service_parts->start_thread(std::move(body));
        } else {
            std::thread(std::move(body)).detach();
        }
    } catch (const std::system_error& error) {
        // No thread for the service: the root stays not running until it is triggered again.
        domain::log::error(kLibraryTarget, "The library root's sync service could not start",
                           {{"root_id", root_id}, {"error", std::string(error.what())}});
        return {};
    }
    tasks.emplace(root_id, std::move(source));
    return {};
}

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
        taken.swap(syncer.root_tasks->by_root);
    }
    for (auto& [root_id, source] : taken) {
        source.cancel();
    }
}

}  // namespace zuno::core::librarysync
