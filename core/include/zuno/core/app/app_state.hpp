#pragma once
// The one application object: shared handles to every service, assembled by the services stage
// and registered only after every start-up stage has succeeded. Never mutated after it is
// built; each member carries its own synchronisation.
#include <atomic>
#include <memory>

#include "zuno/core/app/app_folders.hpp"

namespace zuno::core::app {

struct AppState {
    std::shared_ptr<const AppFolders> folders;
    // Safe mode for this run: decided at start, switched by the safe-mode commands and by a
    // second launch with "--safe-mode"; never stored.
    std::shared_ptr<std::atomic<bool>> safe_mode = std::make_shared<std::atomic<bool>>(false);
    // Set by the first run of the shutdown sequence; never cleared.
    std::shared_ptr<std::atomic<bool>> shutdown_started =
        std::make_shared<std::atomic<bool>>(false);
};

}  // namespace zuno::core::app
