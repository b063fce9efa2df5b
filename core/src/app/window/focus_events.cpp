/*
 * Calls a callback when the window's is-active property changes; the signal connection owns the
 * callback's holder and frees it.
 */
#include "app/window/focus_events.hpp"

namespace zuno::core::app {
namespace {

struct FocusHandler {
    std::function<void()> on_focus_changed;
};

// Runs for gain and loss alike and passes no state on, so the callback has to ask the window which
// of the two happened.
void on_active_changed(GObject*, GParamSpec*, gpointer data) {
    auto* handler = static_cast<FocusHandler*>(data);
    if (handler->on_focus_changed) {
        handler->on_focus_changed();
    }
}

void free_focus_handler(gpointer data, GClosure*) {
    delete static_cast<FocusHandler*>(data);
}

}  // namespace

void connect_focus_events(GtkWidget* window, std::function<void()> on_focus_changed) {
    g_signal_connect_data(window, "notify::is-active", G_CALLBACK(on_active_changed),
                          new FocusHandler{std::move(on_focus_changed)}, free_focus_handler,
                          GConnectFlags(0));
}

}  // namespace zuno::core::app
