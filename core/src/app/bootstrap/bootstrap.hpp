#pragma once
// The staged bootstrap: opens the library, loads the settings, decides safe mode, picks up the
// previous run's crash marker, then runs the services stage, which ends with the hidden main
// window and the finished application state.
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/bootstrap/services_stage.hpp"
#include "zuno/core/app/app_folders.hpp"
#include "zuno/core/app/environment.hpp"
#include "zuno/core/app/startup_error.hpp"
#include "zuno/core/ipc/app_state.hpp"

namespace zuno::core::app {

struct BootstrapInput {
    std::optional<ipc::AppHandle> app;
    AudioEngineStarters engine_starters;
    runtime::AsyncRuntime* runtime = nullptr;  // made by `run`, outlives the application state
    ipc::AppFolders folders;
    std::vector<std::string> args;  // the program path first
    EnvLookup env;
    // The "window" stage's body, run on the main thread by the caller.
    CreateMainWindow create_window;
};

// Runs off the main thread; what must happen on the main thread (the window) is handed to it.
std::expected<std::shared_ptr<ipc::AppState>, StartupError> run_bootstrap(BootstrapInput input);

}  // namespace zuno::core::app
