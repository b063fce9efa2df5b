/*
 * Opens GTK and runs a modal error box in a nested main loop, so the caller waits while other
 * main-thread work goes on.
 */
#include "platform/gtk/display.hpp"

#include <gtk/gtk.h>

namespace zuno::core::platform::gtk {

bool ensure_display() {
    // The first result is kept, a failure included; later calls do not try again.
    static const bool opened = gtk_init_check(nullptr, nullptr) != FALSE;
    return opened;
}

bool show_error_message(const std::string& title, const std::string& body,
                        std::function<void()>* close_while_shown) {
    if (!ensure_display()) {
        return false;
    }
    // Passed through "%s" so that a percent sign in the text is not read as a format.
    GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR,
                                               GTK_BUTTONS_OK, "%s", title.c_str());
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", body.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
    if (close_while_shown != nullptr) {
        *close_while_shown = [dialog] { gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK); };
    }
    gtk_dialog_run(GTK_DIALOG(dialog));
    if (close_while_shown != nullptr) {
        *close_while_shown = nullptr;
    }
    // Destroyed only after the closer, which holds the bare dialog pointer, has been emptied.
    gtk_widget_destroy(dialog);
    return true;
}

}  // namespace zuno::core::platform::gtk
