/*
 * Starts the library roots at launch: the saved folder, if there is one, is registered first, and
 * then each enabled root that is not already running gets its sync. Failures are logged and not
 * returned. The work can be posted to the blocking pool so that the caller does not wait.
 */
#include "zuno/core/library/start_library_roots.hpp"

#include <mutex>
#include <utility>

#include "zuno/core/library/library_roots.hpp"
#include "zuno/core/librarysync/sync_triggers.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/store/library_roots.hpp"
#include "zuno/store/store_error.hpp"

namespace zuno::core::library {

namespace {

constexpr std::string_view kStartupWarningTarget = "zuno_lib::app::bootstrap";

// The lock covers only the lookup, so the answer describes the moment of the call and reserves
// nothing.
bool root_is_running(const librarysync::LibrarySyncer& syncer, std::int64_t root_id) {
    std::lock_guard lock(syncer.root_tasks->mutex);
    return syncer.root_tasks->by_root.contains(root_id);
}

}  // namespace

void start_library_roots(const store::Store& store, const librarysync::LibrarySyncer& syncer,
                         const std::optional<std::filesystem::path>& saved_folder) {
    if (saved_folder) {
        // A refused folder, for example one on a drive that is not mounted, must not keep the
        // other roots from starting.
        if (auto registered = register_library_root(store, syncer, *saved_folder); !registered) {
            domain::log::warn(kStartupWarningTarget,
                              "The saved library folder could not be registered as a root",
                              {{"error", registered.error().display()}});
        }
    }
    auto roots = store::select_library_roots(store);
    if (!roots) {
        domain::log::error(librarysync::kLibraryTarget, "Could not list the library roots",
                           {{"error", roots.error().display()}});
        return;
    }
    for (const auto& root : *roots) {
        // Registering the saved folder has already triggered its sync; this check avoids
        // triggering it again while it runs.
        if (!root.enabled || root_is_running(syncer, root.id)) {
            continue;
        }
        // A root that fails to start is logged, and the loop goes on with the next.
        if (auto started = librarysync::trigger_root_sync(syncer, root.id, root.path); !started) {
            domain::log::error(librarysync::kLibraryTarget, "A library root failed to start",
                               {{"error", started.error().display()}, {"root_id", root.id}});
        }
    }
}

void spawn_library_roots_start(runtime::AsyncRuntime& runtime,
                               std::shared_ptr<const store::Store> store,
                               std::shared_ptr<const librarysync::LibrarySyncer> syncer,
                               std::optional<std::filesystem::path> saved_folder) {
    // The task takes shared ownership of the store and the syncer, which keeps both alive until it
    // has run, even if the caller lets go of them.
    runtime.blocking().post([store = std::move(store), syncer = std::move(syncer),
                             saved_folder = std::move(saved_folder)] {
        start_library_roots(*store, *syncer, saved_folder);
    });
}

}  // namespace zuno::core::library
