#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>

#include "app/bootstrap/bootstrap.hpp"
#include "app/second_launch.hpp"
#include "platform/gtk/application.hpp"
#include "zuno/core/app/app_folders.hpp"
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
    std::shared_ptr<AppState> state;  // registered once the bootstrap has succeeded
    bool exit_handled = false;

    // Last work before the process ends on a failure path.
    void before_failure_exit() {
        // Stopping the audio threads and flushing the log writer come with the engine and the
        // logger.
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
    auto outcome = bootstrap_while_iterating(
        app::BootstrapInput{*run.folders, run.args, app::process_environment()});
    if (!outcome) {
        app::startup_error_dialog(outcome.error(), run.folders->logs,
                                  [&run] { run.before_failure_exit(); });
    }
    run.state = std::move(*outcome);
    // The system media controls, global shortcuts, window frame theme, launch at login, tray,
    // track notifications and the command line's open request come with desktop integration.
}

app::ShutdownWorks shutdown_works_of(const AppState& /*state*/) {
    // Each step's work comes with its member: the session and volume savers, the library sync
    // service, the engine, the play history and the store. Absent members are done at once.
    return {};
}

void on_exit_requested(RunContext& run) {
    if (run.state) {
        app::shutdown_steps(*run.state->shutdown_started, shutdown_works_of(*run.state));
    }
}

void on_exit(RunContext& run) {
    on_exit_requested(run);
    domain::log::info(kAppTarget, "Zuno application cleanly terminated");
    // Releasing the logging handle comes with the logger.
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

    // Logging, the panic hook, the typed events and the command registry come with their
    // modules.

    platform::gtk::ApplicationCallbacks callbacks;
    callbacks.on_ready = [&run] { app_setup(run); };
    callbacks.on_second_launch = [&run](platform::gtk::LaunchRequest request) {
        app::on_second_launch(app::SecondLaunchContext{run.state, nullptr, {}}, request);
    };
    callbacks.on_exit_requested = [&run] { on_exit_requested(run); };
    platform::gtk::Application application(std::string(kApplicationId), std::move(callbacks));
    const int status = application.run(run.args);

    on_exit(run);
    // Abandoned shutdown work may still be running: end without unwinding the process's
    // static objects under it.
    std::fflush(nullptr);
    std::_Exit(status);
}

}  // namespace zuno::core
