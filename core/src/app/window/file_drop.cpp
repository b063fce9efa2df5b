/*
 * Steers a drop from another program through the web view's drag signals: motion accepts the drag,
 * drop asks for the URI list, and data-received turns the answer into paths for the callback. Each
 * handler checks that the drag is such an outside one and otherwise returns without stopping the
 * signal, which leaves it to the web view. They share one DropHandler, whose flag ties a drop to
 * the answer that arrives for it.
 */
#include "app/window/file_drop.hpp"

#include <memory>
#include <string>
#include <utility>

#include "platform/gtk/gobject_ptr.hpp"

namespace zuno::core::app {
namespace {

constexpr const char* kUriListTarget = "text/uri-list";

struct DropHandler {
    FilesDropped on_drop;
    bool drop_pending = false;  // our drop asked for the data; its answer is ours
};

// A drag from another program that offers a URI list.
bool is_outside_uri_drag(GdkDragContext* context) {
    if (gtk_drag_get_source_widget(context) != nullptr) {
        return false;  // the page's own drag
    }
    const GdkAtom wanted = gdk_atom_intern_static_string(kUriListTarget);
    for (GList* target = gdk_drag_context_list_targets(context); target != nullptr;
         target = target->next) {
        if (GDK_POINTER_TO_ATOM(target->data) == wanted) {
            return true;
        }
    }
    return false;
}

// The status must be sent here, since stopping the emission keeps the web view's own handler from
// sending one; without it the source would see no accepted action and could not drop.
gboolean on_drag_motion(GtkWidget* widget, GdkDragContext* context, gint, gint, guint time,
                        gpointer) {
    if (!is_outside_uri_drag(context)) {
        return FALSE;
    }
    gdk_drag_status(context, GDK_ACTION_COPY, time);
    g_signal_stop_emission_by_name(widget, "drag-motion");
    return TRUE;
}

void on_drag_leave(GtkWidget* widget, GdkDragContext* context, guint, gpointer) {
    if (is_outside_uri_drag(context)) {
        g_signal_stop_emission_by_name(widget, "drag-leave");
    }
}

gboolean on_drag_drop(GtkWidget* widget, GdkDragContext* context, gint, gint, guint time,
                      gpointer data) {
    if (!is_outside_uri_drag(context)) {
        return FALSE;
    }
    // Set before the data is requested, so that on_drag_data_received recognises the answer
    // whenever it comes.
    static_cast<DropHandler*>(data)->drop_pending = true;
    gtk_drag_get_data(widget, context, gdk_atom_intern_static_string(kUriListTarget), time);
    g_signal_stop_emission_by_name(widget, "drag-drop");
    return TRUE;
}

void on_drag_data_received(GtkWidget* widget, GdkDragContext* context, gint, gint,
                           GtkSelectionData* selection, guint, guint time, gpointer data) {
    auto* handler = static_cast<DropHandler*>(data);
    // An answer that no drop of ours asked for is left to the web view, which can request drag
    // data for itself.
    if (!handler->drop_pending || !is_outside_uri_drag(context)) {
        return;
    }
    // Cleared at once, so that one drop takes exactly one answer.
    handler->drop_pending = false;
    g_signal_stop_emission_by_name(widget, "drag-data-received");
    std::vector<std::string> uris;
    if (gchar** list = gtk_selection_data_get_uris(selection)) {
        for (gchar** uri = list; *uri != nullptr; ++uri) {
            uris.emplace_back(*uri);
        }
        g_strfreev(list);
    }
    // The drag is finished even when the list held no usable path, because the source waits for
    // this reply. The FALSE tells it not to delete its data: the drop is a copy.
    gtk_drag_finish(context, TRUE, FALSE, time);
    auto paths = dropped_local_paths(uris);
    if (!paths.empty() && handler->on_drop) {
        handler->on_drop(std::move(paths));
    }
}

void free_drop_handler(gpointer data, GClosure*) {
    std::unique_ptr<DropHandler> owned(static_cast<DropHandler*>(data));
}

}  // namespace

std::vector<std::filesystem::path> dropped_local_paths(const std::vector<std::string>& uris) {
    std::vector<std::filesystem::path> paths;
    for (const auto& uri : uris) {
        // Only file:// gives a file name; a file of another host is not one of ours.
        gchar* raw_host = nullptr;
        // The conversion also undoes percent escapes, so %20 becomes a space. It gives null for
        // anything that is not a valid file URI, and a null host means that the URI named none.
        platform::gtk::GCharPtr name{g_filename_from_uri(uri.c_str(), &raw_host, nullptr)};
        const platform::gtk::GCharPtr host{raw_host};
        const bool local = !host || std::string_view(host.get()) == "localhost";
        if (name && local) {
            paths.emplace_back(name.get());
        }
    }
    return paths;
}

void connect_file_drop(GtkWidget* web_view, FilesDropped on_drop) {
    // One handler object for the four signals, freed with the drop signal's connection.
    auto* handler = std::make_unique<DropHandler>(DropHandler{std::move(on_drop)}).release();
    g_signal_connect(web_view, "drag-motion", G_CALLBACK(on_drag_motion), handler);
    g_signal_connect(web_view, "drag-leave", G_CALLBACK(on_drag_leave), handler);
    g_signal_connect(web_view, "drag-data-received", G_CALLBACK(on_drag_data_received), handler);
    // Only this connection carries the destroy notify; giving it to a second one would free the
    // shared handler twice.
    g_signal_connect_data(web_view, "drag-drop", G_CALLBACK(on_drag_drop), handler,
                          free_drop_handler, GConnectFlags(0));
}

}  // namespace zuno::core::app
