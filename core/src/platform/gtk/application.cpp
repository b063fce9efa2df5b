/*
 * Wraps a GApplication so that the command line of a start arrives as a signal in the primary
 * instance. The first local command line holds the application, installs the signal handlers and
 * queues the ready callback; remote ones go to the second-launch callback. An exit request records
 * its status, runs the exit callback and quits the loop, after which `run` returns that status.
 */
#include "platform/gtk/application.hpp"

#include <gio/gio.h>
#include <glib-unix.h>

#include <csignal>

#include "zuno/domain/log.hpp"

namespace zuno::core::platform::gtk {

namespace {
constexpr std::string_view kTarget = "zuno_lib::app";
}

// Shared between `Application` and the GLib callbacks. `exiting` and `exit_status` are written by
// `request_exit` and read by `run`; `signal_sources` holds the ids the destructor must remove.
struct Application::State {
    GApplication* app = nullptr;
    ApplicationCallbacks callbacks;
    bool ready_sent = false;
    bool exiting = false;
    int exit_status = 0;
    std::vector<guint> signal_sources;
};

namespace {

// The argument array is a copy that must be freed here, whereas the working directory belongs to
// the command line and must not be.
LaunchRequest request_of(GApplicationCommandLine* command_line) {
    LaunchRequest request;
    int argc = 0;
    gchar** argv = g_application_command_line_get_arguments(command_line, &argc);
    for (int i = 0; i < argc; ++i) {
        request.args.emplace_back(argv[i]);
    }
    g_strfreev(argv);
    if (const gchar* cwd = g_application_command_line_get_cwd(command_line)) {
        request.cwd = cwd;
    }
    return request;
}

// The source stays installed, so its id is still valid in the destructor and a second signal
// during shutdown meets the guard in `request_exit` instead of killing the process.
gboolean on_exit_signal(gpointer data) {
    auto* app = static_cast<Application*>(data);
    app->request_exit(0);
    return G_SOURCE_CONTINUE;
}

gboolean on_ready_idle(gpointer data) {
    auto* state = static_cast<Application::State*>(data);
    if (state->callbacks.on_ready) {
        state->callbacks.on_ready();
    }
    return G_SOURCE_REMOVE;
}

// Lives on the stack of `run`, which disconnects the handler before it returns.
struct CommandLineContext {
    Application* owner;
    Application::State* state;
};

int on_command_line(GApplication* app, GApplicationCommandLine* command_line, gpointer data) {
    auto* context = static_cast<CommandLineContext*>(data);
    Application::State& state = *context->state;
    if (g_application_command_line_get_is_remote(command_line)) {
        if (state.callbacks.on_second_launch) {
            state.callbacks.on_second_launch(request_of(command_line));
        }
        return 0;
    }
    if (state.ready_sent) {
        return 0;
    }
    state.ready_sent = true;
    // Without windows nothing else keeps the application in use, and the loop would end once this
    // handler returns. `request_exit` releases the hold.
    g_application_hold(app);
    for (int signal : {SIGTERM, SIGINT}) {
        state.signal_sources.push_back(g_unix_signal_add(signal, on_exit_signal, context->owner));
    }
    // Deferred so that the ready callback runs from the loop, not inside the handling of the
    // command line.
    g_idle_add(on_ready_idle, &state);
    return 0;
}

}  // namespace

Application::Application(std::string id, ApplicationCallbacks callbacks)
    : state_(std::make_shared<State>()) {
    state_->callbacks = std::move(callbacks);
    state_->app = g_application_new(id.c_str(), G_APPLICATION_HANDLES_COMMAND_LINE);
}

Application::~Application() {
    // The sources carry a pointer to this object, so they must go before it does.
    for (guint source : state_->signal_sources) {
        g_source_remove(source);
    }
    if (state_->app != nullptr) {
        g_object_unref(state_->app);
    }
}

int Application::run(const std::vector<std::string>& args) {
    CommandLineContext context{this, state_.get()};
    const gulong handler =
        g_signal_connect(state_->app, "command-line", G_CALLBACK(on_command_line), &context);
    std::vector<char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    const int status = g_application_run(state_->app, static_cast<int>(args.size()), argv.data());
    g_signal_handler_disconnect(state_->app, handler);
    // A requested status wins: after `request_exit(3)` this gives 3, whatever GApplication
    // returned.
    return state_->exiting ? state_->exit_status : status;
}

std::optional<int> Application::hand_over_to_running(const std::vector<std::string>& args) {
    GError* error = nullptr;
    // Registering settles whether this process is primary or remote; only a remote one goes on to
    // `run` here, which then sends the arguments over.
    if (!g_application_register(state_->app, nullptr, &error)) {
        g_clear_error(&error);  // `run` meets the same failure and reports it
        return std::nullopt;
    }
    if (!g_application_get_is_remote(state_->app)) {
        return std::nullopt;
    }
    return run(args);
}

void Application::request_exit(int status) {
    if (state_->exiting) {
        return;
    }
    // Set before the callback, which may iterate the main context and so let another exit request
    // in.
    state_->exiting = true;
    state_->exit_status = status;
    domain::log::debug(kTarget, "Exit requested", {{"status", status}});
    if (state_->callbacks.on_exit_requested) {
        state_->callbacks.on_exit_requested();
    }
    g_application_release(state_->app);
    g_application_quit(state_->app);
}

bool Application::is_primary() const {
    return state_->ready_sent;
}

void iterate_main_until(const std::function<bool()>& done) {
    while (!done()) {
        // Blocks until something happens, then `done` is asked again. A thread that changes the
        // outcome must do so first and call `wake_main_context` afterwards.
        g_main_context_iteration(nullptr, TRUE);
    }
}

void wake_main_context() {
    // A wake that comes just before the wait is not lost: the next iteration then returns without
    // blocking.
    g_main_context_wakeup(nullptr);
}

}  // namespace zuno::core::platform::gtk
