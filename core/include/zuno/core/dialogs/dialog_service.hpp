#pragma once
// The native dialogs a command opens: a folder picker, a save dialog, an open dialog for one file
// and a message dialog with buttons. The program installs
// the GTK implementation as managed state; tests install a scripted one. A dialog is shown on
// the main thread and its answer handed back once through the caller's callback, from any
// thread; a callback dropped without a call is a lost answer, which callers take as a cancel.
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "zuno/domain/app_error.hpp"

namespace zuno::core::dialogs {

// A folder picker: a title and nothing else (no parent window, start folder or filter).
struct FolderDialogRequest {
    std::string title;
    bool operator==(const FolderDialogRequest&) const = default;
};

// One file-type filter of a file dialog: its display name and its extensions, without the dot,
// in the order given.
struct DialogFilter {
    std::string name;
    std::vector<std::string> extensions;
    bool operator==(const DialogFilter&) const = default;
};

// A save dialog: a title, a suggested file name and the file-type filters, offered in their
// order; no start folder; replacing an existing file is confirmed by the dialog itself.
struct SaveDialogRequest {
    std::string title;
    std::string suggested_name;
    std::vector<DialogFilter> filters;
    bool operator==(const SaveDialogRequest&) const = default;
};

// An open dialog for one existing file: a title and the file-type filters, offered in their
// order; no start folder.
struct OpenDialogRequest {
    std::string title;
    std::vector<DialogFilter> filters;
    bool operator==(const OpenDialogRequest&) const = default;
};

// Appends one filter to a file-dialog request and gives the request back.
template <class Request>
requires requires(Request& request) {
    request.filters.push_back(DialogFilter{});
}
Request add_dialog_filter(Request request, std::string name, std::vector<std::string> extensions) {
    request.filters.push_back(DialogFilter{std::move(name), std::move(extensions)});
    return request;
}

// The entry the user chose: its local path, none for an entry that is not a local file, and
// its URI as the dialog gave it.
struct DialogEntry {
    std::optional<std::filesystem::path> local_path;
    std::string uri;
    bool operator==(const DialogEntry&) const = default;
};

// None: the dialog was cancelled.
using DialogAnswer = std::optional<DialogEntry>;
using DialogDone = std::function<void(DialogAnswer)>;

// A message dialog: its kind, title, body and buttons. `captions` replace the buttons' own texts
// in their order (yes, no, cancel; ok, cancel; ok); a missing caption keeps the platform's own.
// Title and body are shown as plain text, never read as markup.
enum class MessageKind { Information, Warning };
enum class MessageButtons { Ok, OkCancel, YesNoCancel };
struct MessageDialogRequest {
    MessageKind kind = MessageKind::Information;
    std::string title;
    std::string body;
    MessageButtons buttons = MessageButtons::Ok;
    std::vector<std::string> captions;
    bool operator==(const MessageDialogRequest&) const = default;
};

// The button chosen, or `Closed` for a dialog closed without one.
enum class MessageAnswer { Yes, No, Ok, Cancel, Closed };
using MessageDone = std::function<void(MessageAnswer)>;

class DialogService {
  public:
    virtual ~DialogService() = default;
    // Shows the dialog and returns at once; `done` is called at most once with the answer.
    virtual void pick_folder(FolderDialogRequest request, DialogDone done) = 0;
    virtual void pick_save_file(SaveDialogRequest request, DialogDone done) = 0;
    virtual void show_message(MessageDialogRequest request, MessageDone done) = 0;
    virtual void pick_open_file(OpenDialogRequest request, DialogDone done) = 0;
};

// The chosen entry's local path; an entry without one is `DIALOG_PATH_ERROR` with the caller's
// message, severity high, no context, and why the conversion failed as its cause.
std::expected<std::filesystem::path, domain::AppError> dialog_path_result(
    const DialogEntry& entry, std::string_view message,
    std::source_location site = std::source_location::current());

}  // namespace zuno::core::dialogs
