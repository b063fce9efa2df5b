#pragma once
// The program's dialog service over GtkFileChooserNative and GtkMessageDialog: each dialog is
// made and shown on the main thread with no parent window, and its answer handed to the
// caller's callback there.
// Without a desktop portal (GTK_USE_PORTAL=0) the chooser is a window of this process.
#include "zuno/core/dialogs/dialog_service.hpp"
#include "zuno/core/runtime/main_thread.hpp"

namespace zuno::core::platform::gtk {

class FileChooserDialogs final : public dialogs::DialogService {
  public:
    // The main thread outlives the service.
    explicit FileChooserDialogs(runtime::MainThread& main_thread) : main_thread_(main_thread) {}

    void pick_folder(dialogs::FolderDialogRequest request, dialogs::DialogDone done) override;
    void pick_save_file(dialogs::SaveDialogRequest request, dialogs::DialogDone done) override;
    void show_message(dialogs::MessageDialogRequest request, dialogs::MessageDone done) override;
    void pick_open_file(dialogs::OpenDialogRequest request, dialogs::DialogDone done) override;

  private:
    runtime::MainThread& main_thread_;
};

}  // namespace zuno::core::platform::gtk
