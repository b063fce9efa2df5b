/*
 * Builds a modal GTK message dialog from a request and reports the user's choice through a
 * callback. Each button carries a GTK response code; show_message_dialog connects the response
 * signal with a heap object holding the callback and returns while the dialog is still open. When
 * a response arrives, on_message_response takes that object back, destroys the dialog and passes
 * on the answer that message_answer_of derives from the code.
 */
#include "platform/gtk/message_dialogs.hpp"

#include <vector>

#include <array>
#include <memory>
#include <string>
#include <utility>

namespace zuno::core::platform::gtk {
namespace {

struct MessageButton {
    const char* own_caption;  // GTK's own text, translated in its own domain
    gint response;
};

// The order matters: it decides the position of the buttons, which caption belongs to which, and
// the default response, which is the first entry. The list must therefore never be empty; the last
// return covers a value outside the enumerators.
std::vector<MessageButton> buttons_of(dialogs::MessageButtons buttons) {
    switch (buttons) {
        case dialogs::MessageButtons::Ok:
            return {{"_OK", GTK_RESPONSE_OK}};
        case dialogs::MessageButtons::OkCancel:
            return {{"_OK", GTK_RESPONSE_OK}, {"_Cancel", GTK_RESPONSE_CANCEL}};
        case dialogs::MessageButtons::YesNoCancel:
            return {{"_Yes", GTK_RESPONSE_YES},
                    {"_No", GTK_RESPONSE_NO},
                    {"_Cancel", GTK_RESPONSE_CANCEL}};
    }
    return {{"_OK", GTK_RESPONSE_OK}};
}

struct OpenMessage {
    dialogs::MessageDone done;
};

void on_message_response(GtkDialog* dialog, gint response, gpointer data) {
    std::unique_ptr<OpenMessage> open(static_cast<OpenMessage*>(data));
    // The data is owned by this call now, so a further response must not reach the handler with a
    // freed pointer.
    g_signal_handlers_disconnect_by_data(dialog, data);
    gtk_widget_destroy(GTK_WIDGET(dialog));
    if (open->done) {
        open->done(message_answer_of(response));
    }
}

}  // namespace

GtkWidget* make_message_dialog(const dialogs::MessageDialogRequest& request) {
    const GtkMessageType type =
        request.kind == dialogs::MessageKind::Warning ? GTK_MESSAGE_WARNING : GTK_MESSAGE_INFO;
    // The texts are outside text (folder and file names): passed as "%s" arguments only.
    GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, type, GTK_BUTTONS_NONE,
                                               "%s", request.title.c_str());
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s",
                                             request.body.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), request.title.c_str());
    const auto buttons = buttons_of(request.buttons);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // Captions pair with buttons by position, and a missing or empty one falls back to GTK's
        // text. With YesNoCancel and captions {"Save", ""}, the buttons read Save, then GTK's own
        // No and Cancel.
        const bool custom = i < request.captions.size() && !request.captions[i].empty();
        GtkWidget* button = gtk_dialog_add_button(
            GTK_DIALOG(dialog),
            custom ? request.captions[i].c_str() : g_dgettext("gtk30", buttons[i].own_caption),
            buttons[i].response);
        if (custom) {
            // A caption is shown as written: no mnemonic underscores read from it.
            gtk_button_set_use_underline(GTK_BUTTON(button), FALSE);
        }
    }
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), buttons.front().response);
    return dialog;
}

dialogs::MessageAnswer message_answer_of(gint response) {
    switch (response) {
        case GTK_RESPONSE_YES:
            return dialogs::MessageAnswer::Yes;
        case GTK_RESPONSE_NO:
            return dialogs::MessageAnswer::No;
        case GTK_RESPONSE_OK:
            return dialogs::MessageAnswer::Ok;
        case GTK_RESPONSE_CANCEL:
            return dialogs::MessageAnswer::Cancel;
        default:
            // Closing the window without a button gives GTK_RESPONSE_DELETE_EVENT, which ends up
            // here.
            return dialogs::MessageAnswer::Closed;
    }
}

void show_message_dialog(const dialogs::MessageDialogRequest& request, dialogs::MessageDone done) {
    GtkWidget* dialog = make_message_dialog(request);
    auto open = std::make_unique<OpenMessage>(OpenMessage{std::move(done)});
    g_signal_connect(dialog, "response", G_CALLBACK(on_message_response), open.release());
    gtk_window_present(GTK_WINDOW(dialog));
}

}  // namespace zuno::core::platform::gtk
