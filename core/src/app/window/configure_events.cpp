#include "app/window/configure_events.hpp"

#include <memory>

namespace zuno::core::app {
namespace {

struct ConfigureHandler {
    std::function<void()> on_moved_or_resized;
    guint idle = 0;  // the pending call, 0 when none
};

gboolean on_idle(gpointer data) {
    auto* handler = static_cast<ConfigureHandler*>(data);
    handler->idle = 0;
    if (handler->on_moved_or_resized) {
        handler->on_moved_or_resized();
    }
    return G_SOURCE_REMOVE;
}

// The signal runs before GTK's own handler has updated the window's size: the call waits for
// an idle moment, after the frame's layout.
gboolean on_configure(GtkWidget*, GdkEventConfigure*, gpointer data) {
    auto* handler = static_cast<ConfigureHandler*>(data);
    if (handler->idle == 0) {
        handler->idle = g_idle_add(on_idle, handler);
    }
    return FALSE;
}

void free_configure_handler(gpointer data, GClosure*) {
    std::unique_ptr<ConfigureHandler> handler(static_cast<ConfigureHandler*>(data));
    if (handler->idle != 0) {
        g_source_remove(handler->idle);
    }
}

}  // namespace

void connect_configure_events(GtkWidget* window, std::function<void()> on_moved_or_resized) {
    auto handler = std::make_unique<ConfigureHandler>();
    handler->on_moved_or_resized = std::move(on_moved_or_resized);
    g_signal_connect_data(window, "configure-event", G_CALLBACK(on_configure), handler.release(),
                          free_configure_handler, GConnectFlags(0));
}

}  // namespace zuno::core::app
