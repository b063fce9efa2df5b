#pragma once
// Message dialogs over GtkMessageDialog, on the main thread: the kind's icon, the title as the
// primary text and the body as the secondary text, both set as plain text (never markup), and
// the buttons of the request with their captions.
#include <gtk/gtk.h>

#include "zuno/core/dialogs/dialog_service.hpp"

namespace zuno::core::platform::gtk {

// Main thread: the dialog, not shown yet, owned by the caller (a toplevel: destroy it).
GtkWidget* make_message_dialog(const dialogs::MessageDialogRequest& request);

// The answer a response of that dialog stands for.
dialogs::MessageAnswer message_answer_of(gint response);

// Main thread: shows the dialog without a parent and hands its answer to `done` once it
// closes; the dialog is destroyed then.
void show_message_dialog(const dialogs::MessageDialogRequest& request, dialogs::MessageDone done);

}  // namespace zuno::core::platform::gtk
