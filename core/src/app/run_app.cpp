#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>

#include "app/bootstrap/bootstrap.hpp"
#include "app/second_launch.hpp"
#include "platform/gtk/application.hpp"
#include "zuno/core/app/app_folders.hpp"
#include "zuno/core/app/panic.hpp"
#include "zuno/core/app/version.hpp"
#include "zuno/core/logger/logger.hpp"
#include "zuno/store/store.hpp"
#include "zuno/core/app/shutdown.hpp"
#include "zuno/core/app/startup_dialog.hpp"
#include "zuno/core/run.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/domain/thread_name.hpp"

namespace zuno::core {
namespace {

using app::AppFolders;
using app::AppState;
using app::StartupError;
using app::StartupErrorKind;

constexpr std::string_view kApplicationId = "app.zuno.Player";
constexpr std::string_view kAppTarget = "zuno_lib::app";

// What the program's run owns from its start to its end.
struct RunContext {
    std::vector<std::string> args;
    std::optional<AppFolders> folders;
    std::optional<logger::LogGuard> log_guard;
    std::shared_ptr<AppState> state;  // registered once the bootstrap has succeeded
    bool exit_handled = false;

    // Last work before the process ends on a failure path.
    void before_failure_exit() {
        // Stopping the audio threads comes with the engine.
        log_guard.reset();  // the writer writes out its queue, so the failure's lines are kept
    }
};

// Runs the bootstrap off the main thread while the main context keeps iterating.
std::expected<std::shared_ptr<AppState>, StartupError> bootstrap_while_iterating(
    app::BootstrapInput input) {
    struct Shared {
        std::atomic<bool> done{false};
        std::optional<std::expected<std::shared_ptr<AppState>, StartupError>> outcome;
    };
    auto shared = std::make_shared<Shared>();
    std::thread worker([shared, input = std::move(input)]() mutable {
        domain::set_current_thread_name("zuno-bootstrap");
        shared->outcome.emplace(app::run_bootstrap(std::move(input)));
        shared->done.store(true);
        platform::gtk::wake_main_context();
    });
    platform::gtk::iterate_main_until([&] { return shared->done.load(); });
    worker.join();
    return std::move(*shared->outcome);
}

void app_setup(RunContext& run) {
    // Mounting the typed events comes with the event registry.
    // The main window comes with the shell.
    auto outcome = bootstrap_while_iterating(
        app::BootstrapInput{*run.folders, run.args, app::process_environment(), {}});
    if (!outcome) {
        app::startup_error_dialog(outcome.error(), run.folders->logs,
                                  [&run] { run.before_failure_exit(); });
    }
    run.state = std::move(*outcome);
    // The system media controls, global shortcuts, window frame theme, launch at login, tray,
    // track notifications and the command line's open request come with desktop integration.
}

app::ShutdownWorks shutdown_works_of(const AppState& state) {
    app::ShutdownWorks works;
    // The session and volume savers, the library sync service, the engine and the play history
    // come with their modules; their steps are done at once.
    if (auto store = state.store) {
        works.database = [store] { store::close_store_pools(*store); };
    }
    return works;
}

void on_exit_requested(RunContext& run) {
    if (!run.state) {
        return;
    }
    // The steps wait off the main thread, which keeps iterating meanwhile.
    std::atomic<bool> done{false};
    std::thread steps([&] {
        domain::set_current_thread_name("zuno-shutdown");
        app::shutdown_steps(*run.state->shutdown_started, shutdown_works_of(*run.state));
        done.store(true);
        platform::gtk::wake_main_context();
    });
    platform::gtk::iterate_main_until([&] { return done.load(); });
    steps.join();
}

void on_exit(RunContext& run) {
    on_exit_requested(run);
    domain::log::info(kAppTarget, "Zuno application cleanly terminated");
    run.log_guard.reset();
}

}  // namespace

int run(int argc, char** argv) {
    RunContext run;
    for (int i = 0; i < argc; ++i) {
        run.args.emplace_back(argv[i]);
    }

    auto folders = app::resolve_app_folders(app::process_environment());
    if (folders) {
        if (auto made = app::create_app_folders(*folders); !made) {
            folders = std::unexpected(made.error());
        }
    }
    if (!folders) {
        app::startup_error_dialog(StartupError(StartupErrorKind::Dirs, folders.error()),
                                  std::nullopt, [&run] { run.before_failure_exit(); });
    }
    run.folders = std::move(*folders);

    auto guard = logger::init_logger(run.folders->logs);
    if (!guard) {
        app::startup_error_dialog(StartupError(StartupErrorKind::Logging, guard.error()),
                                  std::nullopt, [&run] { run.before_failure_exit(); });
    }
    run.log_guard.emplace(std::move(*guard));
    app::install_panic_hook(run.folders->logs, app::kVersion);
    // The typed events and the command registry come with the IPC layer.

    platform::gtk::ApplicationCallbacks callbacks;
    callbacks.on_ready = [&run] { app_setup(run); };
    callbacks.on_second_launch = [&run](platform::gtk::LaunchRequest request) {
        app::on_second_launch(app::SecondLaunchContext{run.state, nullptr, {}}, request);
    };
    callbacks.on_exit_requested = [&run] { on_exit_requested(run); };
    platform::gtk::Application application(std::string(kApplicationId), std::move(callbacks));
    const int status = application.run(run.args);

    if (application.is_primary()) {
        on_exit(run);
    } else {
        run.log_guard.reset();  // a start that handed its command line over ends quietly
    }
    // Abandoned shutdown work may still be running: end without unwinding the process's
    // static objects under it.
    std::fflush(nullptr);
    std::_Exit(status);
}

}  // namespace zuno::core
