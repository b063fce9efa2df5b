#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>

#include "app/bootstrap/bootstrap.hpp"
#include "app/second_launch.hpp"
#include "app/window/create_main_window.hpp"
#include "app/window/page_delivery.hpp"
#include "app/window/router_transport.hpp"
#include "integration/mpris/setup_media_controls.hpp"
#include "integration/notifications/libnotify/libnotify_notifications.hpp"
#include "integration/shortcuts/keybinder/keybinder_shortcuts.hpp"
#include "integration/tray/indicator/setup_tray.hpp"
#include "platform/fontconfig/missing_font_families.hpp"
#include "platform/gtk/application.hpp"
#include "platform/gtk/file_chooser_dialogs.hpp"
#include "platform/gtk/file_manager.hpp"
#include "platform/gtk/glib_main_thread.hpp"
#include "platform/gtk/link_opener.hpp"
#include "zuno/audio/engine/system_engine.hpp"
#include "zuno/audio/output/pulse_host.hpp"
#include "zuno/core/app/app_folders.hpp"
#include "zuno/core/app/automation_dialogs.hpp"
#include "zuno/core/app/engine_shutdown.hpp"
#include "zuno/core/app/environment.hpp"
#include "zuno/core/app/main_window_events.hpp"
#include "zuno/core/app/open/open_pipeline.hpp"
#include "zuno/core/app/page_font_stacks.hpp"
#include "zuno/core/app/panic.hpp"
#include "zuno/core/app/safe_mode.hpp"
#include "zuno/core/app/shutdown.hpp"
#include "zuno/core/app/startup_dialog.hpp"
#include "zuno/core/app/startup_error.hpp"
#include "zuno/core/app/window_reveal.hpp"
#include "zuno/core/app/window_state.hpp"
#include "zuno/core/backup/backup_service.hpp"
#include "zuno/core/commands/app/app_commands.hpp"
#include "zuno/core/commands/backup/backup_commands.hpp"
#include "zuno/core/commands/catalog/catalog_commands.hpp"
#include "zuno/core/commands/collections/collection_commands.hpp"
#include "zuno/core/commands/diagnostics/contact_commands.hpp"
#include "zuno/core/commands/diagnostics/crash_commands.hpp"
#include "zuno/core/commands/diagnostics/diagnostics_commands.hpp"
#include "zuno/core/commands/diagnostics/export_diagnostics_command.hpp"
#include "zuno/core/commands/external/external_commands.hpp"
#include "zuno/core/commands/folders/folder_commands.hpp"
#include "zuno/core/commands/health/health_commands.hpp"
#include "zuno/core/commands/ledger/ledger_commands.hpp"
#include "zuno/core/commands/library/library_root_commands.hpp"
#include "zuno/core/commands/library/select_library_folder.hpp"
#include "zuno/core/commands/lyrics/lyrics_commands.hpp"
#include "zuno/core/commands/online/artist_info_commands.hpp"
#include "zuno/core/commands/online/cover_online_commands.hpp"
#include "zuno/core/commands/online/enrich_commands.hpp"
#include "zuno/core/commands/online/online_commands.hpp"
#include "zuno/core/commands/online/online_match_commands.hpp"
#include "zuno/core/commands/playback/playback_commands.hpp"
#include "zuno/core/commands/playback/timer_commands.hpp"
#include "zuno/core/commands/playlists/playlist_commands.hpp"
#include "zuno/core/commands/playlists/playlist_file_commands.hpp"
#include "zuno/core/commands/playlists/smart_playlist_commands.hpp"
#include "zuno/core/commands/queue/queue_commands.hpp"
#include "zuno/core/commands/queue/radio_commands.hpp"
#include "zuno/core/commands/queue/shuffle_commands.hpp"
#include "zuno/core/commands/settings/settings_commands.hpp"
#include "zuno/core/commands/shortcuts/shortcut_commands.hpp"
#include "zuno/core/commands/theme/theme_commands.hpp"
#include "zuno/core/commands/update/update_commands.hpp"
#include "zuno/core/commands/usercss/user_css_commands.hpp"
#include "zuno/core/commands/window/window_commands.hpp"
#include "zuno/core/dialogs/dialog_service.hpp"
#include "zuno/core/dialogs/reveal_service.hpp"
#include "zuno/core/enrich/enrich_worker.hpp"
#include "zuno/core/integration/autostart/autostart_entry.hpp"
#include "zuno/core/integration/autostart/launch_at_login.hpp"
#include "zuno/core/integration/notifications/track_notifications.hpp"
#include "zuno/core/integration/shortcuts/global_shortcuts.hpp"
#include "zuno/core/integration/shortcuts/main_thread_shortcuts.hpp"
#include "zuno/core/integration/shortcuts/shortcut_status_list.hpp"
#include "zuno/core/ipc/app_exit.hpp"
#include "zuno/core/ipc/app_handle.hpp"
#include "zuno/core/ipc/bindings_type_collection.hpp"
#include "zuno/core/ipc/command_registry_check.hpp"
#include "zuno/core/ipc/events/emitters.hpp"
#include "zuno/core/ipc/events/event_registry.hpp"
#include "zuno/core/ipc/ipc_router.hpp"
#include "zuno/core/layout/layout_state.hpp"
#include "zuno/core/layout/window_moved.hpp"
#include "zuno/core/librarysync/sync_triggers.hpp"
#include "zuno/core/logger/logger.hpp"
#include "zuno/core/playback/engine_reports/engine_report_handler.hpp"
#include "zuno/core/run.hpp"
#include "zuno/core/runtime/async_runtime.hpp"
#include "zuno/core/session/session_saver.hpp"
#include "zuno/core/timers/timers.hpp"
#include "zuno/core/update/install_kind.hpp"
#include "zuno/core/update/update_service.hpp"
#include "zuno/core/version.hpp"
#include "zuno/core/volume/volume_saver.hpp"
#include "zuno/core/window/main_thread_window.hpp"
#include "zuno/core/window/window_frame.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/domain/thread_name.hpp"
#include "zuno/store/store.hpp"

namespace zuno::core {
namespace {

using app::StartupError;
using app::StartupErrorKind;
using ipc::AppFolders;
using ipc::AppState;

constexpr std::string_view kApplicationId = "app.zuno.Player";
constexpr std::string_view kAppTarget = "zuno_lib::app";
constexpr auto kRuntimeStopBudget = std::chrono::seconds(1);

// What the program's run owns from its start to its end.
struct RunContext {
    RunOptions options;
    std::vector<std::string> args;
    std::optional<AppFolders> folders;
    std::optional<logger::LogGuard> log_guard;
    std::shared_ptr<ipc::ManagedStates> states = std::make_shared<ipc::ManagedStates>();
    std::shared_ptr<app::PageDelivery> delivery = std::make_shared<app::PageDelivery>();
    ipc::AppHandle handle{states, delivery};
    ipc::events::EventRegistrationTable events;
    // What the front-end bindings are generated from; kept until the setup stage.
    std::optional<ipc::BindingsTypeCollection> bindings;
    std::unique_ptr<platform::gtk::GlibMainThread> main;
    std::unique_ptr<runtime::AsyncRuntime> runtime;
    runtime::SteadyClock clock;       // the snap's wait
    bool window_state_saved = false;  // at the first exit request only
    std::unique_ptr<ipc::IpcRouter> router;
    platform::gtk::Application* application = nullptr;
    std::shared_ptr<app::WebShell> shell;
    std::shared_ptr<ipc::MainWindow> window;
    std::shared_ptr<AppState> state;  // registered once the bootstrap has succeeded
    // The page's missing font families, looked up on the blocking pool while the bootstrap runs.
    std::shared_future<std::vector<std::string>> missing_fonts;
    // Closes the start-up failure dialog as its OK button would, while one is up.
    std::function<void()> close_failure_dialog;

    // Last work before the process ends on a failure path: the log writer writes out its
    // queue, so the failure's own lines are kept. (A bootstrap that fails after the engine
    // started has already stopped the audio threads.)
    void before_failure_exit() { log_guard.reset(); }
};

std::expected<void, StartupError> create_window_on_main(RunContext& run,
                                                        const app::MainWindowOptions& options) {
    std::promise<std::expected<void, StartupError>> made;
    auto answer = made.get_future();
    const bool queued = run.main->run_on_main([&run, &made, &options] {
        app::MainWindowRequest request;
        request.assets = run.options.assets;
        request.folders = std::make_shared<const AppFolders>(*run.folders);
        request.native_title_bar = options.native_title_bar;
        // Read from this instance's own arguments: a second launch never turns it on.
        request.automation = app::has_automation_argument(run.args);
        request.covers = options.covers;
        if (options.settings) {
            request.settings = *options.settings;
        }
        request.theme = options.theme;
        request.user_css = options.user_css;
        if (run.missing_fonts.valid()) {
            request.missing_fonts = run.missing_fonts.get();
        }
        if (auto layout = run.states->find<layout::LayoutState>()) {
            request.full_layout = layout->full();
        }
        request.window_state = app::read_window_state(run.folders->config);
        request.window_state_tracker = run.states->find_or_create<app::WindowStateTracker>();
        request.on_moved_or_resized = [&run] {
            app::on_main_window_event(run.handle, "main", app::MainWindowEvent::MovedOrResized);
        };
        request.on_files_dropped = [&run](std::vector<std::filesystem::path> paths) {
            app::on_main_window_event(run.handle, "main", app::MainWindowDrop{std::move(paths)});
        };
        request.transport = app::router_transport(*run.router);
        request.on_top_load = [&run] {
            run.router->abandon_deferred_replies();
            app::on_main_page_load(run.handle, "main", app::PageLoadEvent::Started);
        };
        runtime::BlockingPool* pool = &run.runtime->blocking();
        request.spawn_blocking = [pool](std::function<void()> work) {
            pool->post(std::move(work));
        };
        // One handler: the tray takes the close when it closes to the tray, else the program
        // ends.
        request.on_close_request = [&run] {
            if (app::on_main_window_event(run.handle, "main", app::MainWindowCloseRequest{})) {
                return;
            }
            if (run.application != nullptr) {
                run.application->request_exit(0);
            }
        };
        request.on_focus_changed = [&run] {
            app::on_main_window_event(run.handle, "main", app::MainWindowEvent::FocusChanged);
        };
        request.on_ready_timeout = [&run] {
            if (run.window) {
                app::reveal_after_ready_timeout(*run.window, run.states->find<AppState>());
            }
        };
        auto parts = app::create_main_window(*run.main, std::move(request));
        if (!parts) {
            made.set_value(std::unexpected(parts.error()));
            return;
        }
        run.shell = parts->shell;
        run.window = parts->window;
        run.delivery->attach(run.shell);
        // Callers on other threads (the snap task, the settings steps) reach the window through
        // the main thread.
        auto slot = run.states->find_or_create<ipc::MainWindowSlot>();
        slot->set(windowing::on_main_thread(run.window, *run.main));
        made.set_value({});
    });
    if (!queued) {
        return std::unexpected(StartupError::window());
    }
    return answer.get();
}

// Starts the look-up of the page's missing font families on the blocking pool: loading
// fontconfig's configuration and matching the names takes 10-20 ms, which the bootstrap covers.
void look_up_missing_fonts(RunContext& run) {
    auto found = std::make_shared<std::promise<std::vector<std::string>>>();
    run.missing_fonts = found->get_future().share();
    const bool posted = run.runtime->blocking().post([found] {
        found->set_value(platform::fontconfig::missing_font_families(app::page_font_families()));
    });
    if (!posted) {
        found->set_value({});
    }
}

// Runs the bootstrap off the main thread while the main context keeps iterating.
std::expected<std::shared_ptr<AppState>, StartupError> bootstrap_while_iterating(RunContext& run) {
    look_up_missing_fonts(run);
    app::BootstrapInput input;
    input.app = run.handle;
    input.runtime = run.runtime.get();
    // The engine thread on the sound server; it starts its own device watcher.
    input.engine_starters.start_engine = [](app::EngineStartRequest request)
        -> std::expected<std::shared_ptr<zuno::audio::EngineHandle>, zuno::audio::AudioError> {
        auto started = zuno::audio::start_system_engine(
            zuno::audio::output::make_pulse_host(), std::move(request.sink),
            zuno::audio::SystemEngineOptions{std::move(request.output_device),
                                             request.on_device_lost, request.buffer, true});
        if (!started) {
            return std::unexpected(std::move(started.error()));
        }
        return std::shared_ptr<zuno::audio::EngineHandle>(std::move(*started));
    };
    input.folders = *run.folders;
    input.args = run.args;
    input.env = app::process_environment();
    input.create_window = [&run](const app::MainWindowOptions& options) {
        return create_window_on_main(run, options);
    };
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

// Every routed command is described once, or the program does not start.
void check_command_registry_or_stop(RunContext& run) {
    auto routed = ipc::routing_table(ipc::all_commands());
    if (run.options.alter_command_registry) {
        run.options.alter_command_registry(run.bindings->commands(), routed);
    }
    if (auto fault = ipc::check_command_registry(run.bindings->commands(), routed)) {
        app::startup_error_dialog(
            StartupError(StartupErrorKind::Runtime,
                         std::make_shared<const domain::ErrorCause>(std::move(*fault))),
            run.folders->logs, [&run] { run.before_failure_exit(); });
    }
}

void install_shortcut_services(RunContext& run) {
    integration::shortcuts::ShortcutServices services;
    services.env = app::process_environment();
    if (!theme::is_wayland_session(services.env)) {
        if (auto keybinder = integration::shortcuts::make_keybinder_shortcuts()) {
            services.facility =
                integration::shortcuts::shortcuts_on_main_thread(std::move(keybinder), *run.main);
        }
    }
    // A press's action waits for playback: it runs on the blocking pool.
    runtime::BlockingPool* pool = &run.runtime->blocking();
    services.spawn_detached = [pool](std::function<void()> task) { pool->post(std::move(task)); };
    run.states->manage(
        std::make_shared<integration::shortcuts::ShortcutServices>(std::move(services)));
}

void install_track_notifications(RunContext& run) {
    if (!run.state->engine_events) {
        return;
    }
    integration::notifications::NotificationServices services;
    services.facility = integration::notifications::make_libnotify_notifications();
    services.clock = &run.clock;
    runtime::AsyncRuntime* runtime = run.runtime.get();
    services.after = [runtime](std::chrono::milliseconds delay, std::function<void()> task) {
        runtime->after(delay, std::move(task)).detach();
    };
    services.spawn_blocking = [runtime](std::function<void()> task) {
        return runtime->blocking().post(std::move(task));
    };
    run.state->engine_events->set_notifications(
        integration::notifications::make_track_notifications(run.handle, std::move(services)));
}

// The launch-at-login entry for this program's own path, with no arguments.
void manage_autostart_entry(RunContext& run) {
    auto entry = integration::autostart::autostart_entry_path(app::process_environment());
    std::error_code error;
    auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!entry || error) {
        return;
    }
    run.states->manage(std::make_shared<integration::autostart::AutostartEntry>(
        std::move(*entry), std::move(program)));
}

void app_setup(RunContext& run) {
    ipc::events::mount_event_registry(run.handle, run.events);
    run.bindings.reset();  // kept until setup: the program itself never writes the bindings
    auto outcome = bootstrap_while_iterating(run);
    if (!outcome) {
        // The exit signals are handled by now: an exit request closes the dialog.
        app::startup_error_dialog(
            outcome.error(), run.folders->logs, [&run] { run.before_failure_exit(); },
            &run.close_failure_dialog);
    }
    run.state = std::move(*outcome);
    run.states->manage(run.state);
    // The updater ends the program for an install the way a close of the window does.
    if (run.state->updates) {
        update::InstallSeams seams;
        seams.request_exit = [&run](int status) {
            run.main->run_on_main([&run, status] {
                if (run.application != nullptr) {
                    run.application->request_exit(status);
                }
            });
        };
        run.state->updates->set_install_seams(std::move(seams));
    }
    // First: the system media controls, so the display follows the engine from its next report.
    integration::mpris::setup_media_controls(run.handle);
    // The system-wide shortcuts: keybinder only off Wayland, where a session has them.
    install_shortcut_services(run);
    run.states->manage(std::make_shared<integration::shortcuts::ShortcutStatusList>());
    if (run.state->settings) {
        integration::shortcuts::register_global_shortcuts(run.handle,
                                                          run.state->settings->snapshot()->general);
    }
    if (run.state->settings && run.state->folders) {
        windowing::apply_window_frame_theme(run.handle, *run.state->settings->snapshot(),
                                            run.state->folders->themes);
    }
    if (run.state->settings) {
        integration::autostart::apply_launch_at_login_at_start(
            run.handle, run.state->settings->snapshot()->general);
    }
    integration::tray::setup_tray(run.handle, *run.main);
    install_track_notifications(run);
    // Last: the files and folders this start's own command line names.
    std::error_code no_folder;
    auto working_folder = std::filesystem::current_path(no_folder);
    app::open::handle_open_request(
        run.handle, run.args,
        no_folder ? std::nullopt : std::optional<std::filesystem::path>(working_folder));
}

app::ShutdownWorks shutdown_works_of(RunContext& run) {
    app::ShutdownWorks works;
    if (auto timers = run.state->timers) {
        works.stop_timers = [timers] { timers::stop_timers(*timers); };
    }
    if (auto backups = run.state->backups) {
        works.stop_weekly_backup = [backups] { backups->weekly_stop.cancel(); };
    }
    if (auto saver = run.state->session_saver) {
        works.session = [saver] { session::flush_session_on_exit(*saver); };
    }
    // The update task parks on the blocking pool: it is told to end beside the volume's flush
    // (before the timers stop when there is no volume to flush), so that the runtime's own stop
    // does not wait for it.
    const auto updates = run.state->updates;
    if (auto saver = run.state->volume_saver) {
        works.volume = [saver, updates] {
            if (updates) {
                update::stop_update_service(*updates);
            }
            volume::flush_volume_on_exit(*saver);
        };
    } else if (updates) {
        works.stop_timers = [stop_timers = std::move(works.stop_timers), updates] {
            update::stop_update_service(*updates);
            if (stop_timers) {
                stop_timers();
            }
        };
    }
    if (auto syncer = run.state->library_sync) {
        works.syncer = [syncer] { librarysync::cancel_library_sync(*syncer); };
    }
    if (auto engine = run.state->engine) {
        works.engine = [engine] { app::shutdown_engine_handle(*engine); };
    }
    if (auto events = run.state->engine_events) {
        works.history = [events] { playback::await_play_history_tasks(*events); };
    }
    if (auto store = run.state->store) {
        works.database = [store] { store::close_store_pools(*store); };
    }
    if (run.options.hang_engine_stop) {
        works.engine = run.options.hang_engine_stop;
    }
    return works;
}

void on_exit_requested(RunContext& run) {
    // The window's place for the next run, taken while the window is still there.
    if (run.window && run.folders && !std::exchange(run.window_state_saved, true)) {
        if (auto tracker = run.states->find<app::WindowStateTracker>()) {
            app::save_window_state(run.folders->config, *tracker, *run.window);
        }
    }
    if (!run.state) {
        // A start that failed shows its dialog until it is closed; an exit request closes it.
        if (run.close_failure_dialog) {
            run.close_failure_dialog();
        }
        return;
    }
    // The steps wait off the main thread, which keeps iterating meanwhile.
    std::atomic<bool> done{false};
    std::thread steps([&] {
        domain::set_current_thread_name("zuno-shutdown");
        app::shutdown_steps(*run.state->shutdown_started, shutdown_works_of(run));
        done.store(true);
        platform::gtk::wake_main_context();
    });
    platform::gtk::iterate_main_until([&] { return done.load(); });
    steps.join();
}

void on_exit(RunContext& run) {
    on_exit_requested(run);
    domain::log::info(kAppTarget, "Zuno application cleanly terminated");
    // The background worker runs on threads of its own that no shutdown step stops: told to
    // end just before the runtime stops, its running lookup asked to stop.
    if (run.state && run.state->enrich) {
        enrich::stop_enrich_worker(*run.state->enrich);
    }
    if (run.runtime) {
        run.runtime->shutdown(kRuntimeStopBudget);  // what does not stop in time is abandoned
    }
    run.log_guard.reset();
}

}  // namespace

int run(int argc, char** argv) {
    return run(argc, argv, RunOptions{});
}

int run(int argc, char** argv, RunOptions options) {
    RunContext run;
    run.options = std::move(options);
    for (int i = 0; i < argc; ++i) {
        run.args.emplace_back(argv[i]);
    }

    // The callbacks only run inside `application.run`, once everything below is in place.
    platform::gtk::ApplicationCallbacks callbacks;
    callbacks.on_ready = [&run] { app_setup(run); };
    callbacks.on_second_launch = [&run](platform::gtk::LaunchRequest request) {
        app::on_second_launch(
            app::SecondLaunchContext{run.state, run.window,
                                     [&run] { ipc::events::emit_appearance_changed(run.handle); },
                                     &run.handle},
            request);
    };
    callbacks.on_exit_requested = [&run] { on_exit_requested(run); };
    platform::gtk::Application application(std::string(kApplicationId), std::move(callbacks));
    run.application = &application;
    // A later start hands its command line to the running instance before any set-up of its
    // own, and ends with the status the hand-over gave.
    if (auto handed = application.hand_over_to_running(run.args)) {
        std::fflush(nullptr);
        std::_Exit(*handed);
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
    app::install_panic_hook(run.folders->logs, core::kVersion);
    ipc::events::register_app_events(run.events);
    run.bindings.emplace(ipc::build_bindings_types(run.events));
    check_command_registry_or_stop(run);

    run.main = std::make_unique<platform::gtk::GlibMainThread>();
    run.runtime = std::make_unique<runtime::AsyncRuntime>();
    run.router = std::make_unique<ipc::IpcRouter>(run.handle, *run.main, *run.runtime);
    run.states->manage(std::make_shared<layout::SnapServicesSlot>(
        layout::SnapServicesSlot{{[runtime = run.runtime.get()](std::function<void()> task) {
                                      runtime->post(std::move(task));
                                  },
                                  &run.clock}}));
    // The media controls' quit: the loop ends on the main thread, then the ordered shutdown.
    run.states->manage(std::make_shared<ipc::AppExit>(ipc::AppExit{[&run] {
        run.main->run_on_main([&run] {
            if (run.application != nullptr) {
                run.application->request_exit(0);
            }
        });
    }}));
    ipc::register_app_commands(*run.router, ipc::AppCommandServices{platform::gtk::webkit_version(),
                                                                    &app::reveal_on_app_ready});
    catalog::register_catalog_commands(*run.router);
    ipc::register_collection_commands(*run.router);
    ipc::register_queue_commands(*run.router);
    ipc::register_shuffle_commands(*run.router);
    radio::register_radio_commands(*run.router);
    ipc::register_window_commands(*run.router);
    ipc::register_crash_commands(*run.router);
    // The page's own errors and warnings reach the log through it.
    ipc::register_diagnostics_commands(*run.router);
    const auto install = update::detect_install_kind(update::system_install_probe());
    ipc::ContactCommandServices contact;
    contact.context = {std::string(app::contact_address()), install, ipc::system_home_sources()};
    contact.open_link = &platform::gtk::open_with_default_handler;
    ipc::register_contact_commands(*run.router, std::move(contact));
    ipc::DiagnosticsExportServices diagnostics;
    diagnostics.install = install;
    diagnostics.runtime = "WebKitGTK " + platform::gtk::webkit_version();
    ipc::register_export_diagnostics_command(*run.router, *run.runtime, std::move(diagnostics));
    ipc::register_timer_commands(*run.router);
    ipc::register_playback_commands(*run.router);
    ipc::register_settings_commands(*run.router);
    ipc::register_shortcut_commands(*run.router);
    ipc::register_library_root_commands(*run.router);
    ipc::register_library_folder_command(*run.router);
    ipc::register_ledger_commands(*run.router);
    ipc::register_online_commands(*run.router, run.runtime->blocking());
    ipc::UpdateCommandOptions updates;
    updates.open_link = &platform::gtk::open_with_default_handler;
    ipc::register_update_commands(*run.router, run.runtime->blocking(), std::move(updates));
    ipc::register_match_commands(*run.router);
    ipc::register_enrich_commands(*run.router);
    ipc::register_artist_info_commands(*run.router, run.runtime->blocking());
    ipc::register_cover_online_commands(*run.router, run.runtime->blocking());
    ipc::register_backup_commands(*run.router);
    ipc::register_health_commands(*run.router);
    ipc::register_folder_commands(*run.router, run.runtime->blocking());
    ipc::register_playlist_commands(*run.router);
    ipc::register_smart_playlist_commands(*run.router);
    ipc::register_playlist_file_commands(*run.router, run.runtime->blocking());
    ipc::register_lyrics_commands(*run.router);
    ipc::register_lyrics_file_commands(*run.router, run.runtime->blocking());
    ipc::register_theme_commands(*run.router, run.runtime->blocking());
    ipc::register_external_commands(*run.router);
    run.states->manage(app::open::make_open_pipeline(*run.runtime));
    ipc::register_user_css_commands(*run.router, run.runtime->blocking());
    // The native dialogs the commands open: GTK's choosers on the main thread, unless a run
    // under the testing switch answers them from a file.
    std::shared_ptr<dialogs::DialogService> dialog_service = run.options.dialogs;
    if (!dialog_service) {
        dialog_service = app::automation_dialogs(app::process_environment(), run.args);
    }
    if (!dialog_service) {
        dialog_service = std::make_shared<platform::gtk::FileChooserDialogs>(*run.main);
    }
    run.states->manage(std::move(dialog_service));
    // The file manager, reached over the session bus.
    std::shared_ptr<dialogs::RevealService> reveal_service = run.options.reveal;
    if (!reveal_service) {
        reveal_service = std::make_shared<platform::gtk::FileManagerReveal>();
    }
    run.states->manage(std::move(reveal_service));
    if (run.options.extra_commands) {
        run.options.extra_commands(*run.router);
    }
    manage_autostart_entry(run);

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
