/*
 * Passes the window's delete-event to a heap-allocated callback that belongs to the signal
 * connection and is freed along with it.
 */
#include "app/window/close_request.hpp"

namespace zuno::core::app {
namespace {

struct CloseHandler {
    std::function<void()> on_close;
};

gboolean on_delete(GtkWidget*, GdkEvent*, gpointer data) {
    auto* handler = static_cast<CloseHandler*>(data);
    if (handler->on_close) {
        handler->on_close();
    }
    // TRUE ends the emission here; with FALSE, GTK's default handling would go on to destroy the
    // window.
    return TRUE;  // the window stays until the process ends
}

void free_close_handler(gpointer data, GClosure*) {
    delete static_cast<CloseHandler*>(data);
}

}  // namespace

void connect_close_request(GtkWidget* window, std::function<void()> on_close) {
    g_signal_connect_data(window, "delete-event", G_CALLBACK(on_delete),
                          new CloseHandler{std::move(on_close)}, free_close_handler,
                          GConnectFlags(0));
}

}  // namespace zuno::core::app
