#pragma once
// The root start-up, once per run right after the session restore: the saved library folder is
// registered as a root, then every enabled root not yet running is started, one after another.
// Everything it cannot do is logged; nothing reaches the user interface.
#include <filesystem>
#include <memory>
#include <optional>

#include "zuno/core/librarysync/library_syncer.hpp"
#include "zuno/core/runtime/async_runtime.hpp"
#include "zuno/store/store.hpp"

namespace zuno::core::library {

// The start-up's body; blocking (file-system and store calls).
void start_library_roots(const store::Store& store, const librarysync::LibrarySyncer& syncer,
                         const std::optional<std::filesystem::path>& saved_folder);

// Runs `start_library_roots` detached on the runtime's blocking pool; nobody waits for it.
void spawn_library_roots_start(runtime::AsyncRuntime& runtime,
                               std::shared_ptr<const store::Store> store,
                               std::shared_ptr<const librarysync::LibrarySyncer> syncer,
                               std::optional<std::filesystem::path> saved_folder);

}  // namespace zuno::core::library
