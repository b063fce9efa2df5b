/*
 * Shows native file choosers without blocking the caller. Each request is moved into a main-thread
 * task that builds the chooser and passes it to `show_chooser`. From then on a heap record owned
 * by the signal connection keeps chooser and callback together, until the response handler takes
 * it back, reads the answer, destroys the dialog and calls the callback. Messages take a separate
 * route through `show_message_dialog`.
 */
#include "platform/gtk/file_chooser_dialogs.hpp"

#include <gtk/gtk.h>

#include <memory>
#include <utility>
#include <vector>

#include "platform/gtk/gobject_ptr.hpp"
#include "platform/gtk/message_dialogs.hpp"

namespace zuno::core::platform::gtk {
namespace {

// What an open chooser keeps until its answer: the chooser itself and the caller's callback.
struct OpenChooser {
    // GTK does not keep a native dialog alive by itself, so this reference has to last until the
    // response.
    GObjectPtr<GtkFileChooserNative> chooser;
    dialogs::DialogDone done;
};

// Cancelling, closing and an accepted response without a file all give an empty answer, so callers
// see one kind of "nothing chosen".
dialogs::DialogAnswer chosen_entry(GtkFileChooser* chooser, gint response) {
    if (response != GTK_RESPONSE_ACCEPT) {
        return std::nullopt;
    }
    GFile* raw = gtk_file_chooser_get_file(chooser);
    if (raw == nullptr) {
        return std::nullopt;
    }
    // The chooser returns a new reference, which is taken over here and released on return.
    const auto file = adopt(raw);
    dialogs::DialogEntry entry;
    // A file with no local path, such as one on a remote mount, still gets its URI.
    if (GCharPtr path{g_file_get_path(file.get())}) {
        entry.local_path = std::filesystem::path(path.get());
    }
    if (GCharPtr uri{g_file_get_uri(file.get())}) {
        entry.uri = uri.get();
    }
    return entry;
}

void on_chooser_response(GtkNativeDialog* dialog, gint response, gpointer data) {
    // Takes back the ownership that `show_chooser` released, so the record is freed on return.
    std::unique_ptr<OpenChooser> open(static_cast<OpenChooser*>(data));
    // Must be read before the dialog is destroyed below.
    auto answer = chosen_entry(GTK_FILE_CHOOSER(dialog), response);
    // The record is about to be freed, so no further response may reach this handler.
    g_signal_handlers_disconnect_by_data(dialog, data);
    gtk_native_dialog_destroy(dialog);
    if (open->done) {
        // Called last, when the dialog is already gone, so the callback can open another one.
        open->done(std::move(answer));
    }
}

// One GTK filter per request filter, in order, each matching "*.<extension>" for its
// extensions.
void add_filters(GtkFileChooser* chooser, const std::vector<dialogs::DialogFilter>& filters) {
    for (const auto& wanted : filters) {
        GtkFileFilter* filter = gtk_file_filter_new();  // floating: the chooser sinks it
        gtk_file_filter_set_name(filter, wanted.name.c_str());
        for (const auto& extension : wanted.extensions) {
            // Extensions come without a dot: "csv" gives "*.csv", while ".csv" would give "*..csv"
            // and miss ordinary names.
            gtk_file_filter_add_pattern(filter, ("*." + extension).c_str());
        }
        gtk_file_chooser_add_filter(chooser, filter);
    }
}

// On the main thread: shows the chooser; it stays alive until its response.
void show_chooser(GtkFileChooserNative* made, dialogs::DialogDone done) {
    auto open = std::make_unique<OpenChooser>(OpenChooser{adopt(made), std::move(done)});
    GtkFileChooserNative* chooser = open->chooser.get();
    // Ownership passes to the signal handler here, so the chooser is connected before it is shown;
    // `chooser` was read earlier because `open` is empty after this line.
    g_signal_connect(chooser, "response", G_CALLBACK(on_chooser_response), open.release());
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
}

}  // namespace

// The request is moved into the task, since the task may run after this call has returned.
void FileChooserDialogs::pick_folder(dialogs::FolderDialogRequest request,
                                     dialogs::DialogDone done) {
    // A task that cannot be queued drops the callback: a lost answer.
    main_thread_.run_on_main([request = std::move(request), done = std::move(done)]() mutable {
        GtkFileChooserNative* chooser =
            gtk_file_chooser_native_new(request.title.c_str(), nullptr,
                                        GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, nullptr, nullptr);
        show_chooser(chooser, std::move(done));
    });
}

void FileChooserDialogs::pick_save_file(dialogs::SaveDialogRequest request,
                                        dialogs::DialogDone done) {
    main_thread_.run_on_main([request = std::move(request), done = std::move(done)]() mutable {
        GtkFileChooserNative* chooser = gtk_file_chooser_native_new(
            request.title.c_str(), nullptr, GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr);
        auto* as_chooser = GTK_FILE_CHOOSER(chooser);
        gtk_file_chooser_set_current_name(as_chooser, request.suggested_name.c_str());
        // GTK itself asks before an existing file is accepted, so the callback hears only of a
        // name the user has confirmed.
        gtk_file_chooser_set_do_overwrite_confirmation(as_chooser, TRUE);
        add_filters(as_chooser, request.filters);
        show_chooser(chooser, std::move(done));
    });
}

void FileChooserDialogs::show_message(dialogs::MessageDialogRequest request,
                                      dialogs::MessageDone done) {
    main_thread_.run_on_main([request = std::move(request), done = std::move(done)]() mutable {
        show_message_dialog(request, std::move(done));
    });
}

void FileChooserDialogs::pick_open_file(dialogs::OpenDialogRequest request,
                                        dialogs::DialogDone done) {
    main_thread_.run_on_main([request = std::move(request), done = std::move(done)]() mutable {
        GtkFileChooserNative* chooser = gtk_file_chooser_native_new(
            request.title.c_str(), nullptr, GTK_FILE_CHOOSER_ACTION_OPEN, nullptr, nullptr);
        auto* as_chooser = GTK_FILE_CHOOSER(chooser);
        // The answer has room for one entry, and `chosen_entry` reads a single file.
        gtk_file_chooser_set_select_multiple(as_chooser, FALSE);
        add_filters(as_chooser, request.filters);
        show_chooser(chooser, std::move(done));
    });
}

}  // namespace zuno::core::platform::gtk
