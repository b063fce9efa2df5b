#pragma once
// The dialog service of a program driven by the end-to-end harness: each dialog, of any form, takes
// the next line of an answers file the harness writes ("cancel", or a path chosen as it stands; a
// message dialog takes "yes", "no", "ok" or "cancel"). The file is read again at each dialog, so
// lines added while the program runs answer the dialogs still to come; with no line left, the
// dialog is cancelled and that is logged.
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <vector>

#include "zuno/core/dialogs/scripted_dialog_service.hpp"

namespace zuno::core::dialogs {

class AnswersFileDialogService final : public DialogService {
  public:
    explicit AnswersFileDialogService(std::filesystem::path answers);

    void pick_folder(FolderDialogRequest request, DialogDone done) override;
    void pick_save_file(SaveDialogRequest request, DialogDone done) override;
    void show_message(MessageDialogRequest request, MessageDone done) override;
    void pick_open_file(OpenDialogRequest request, DialogDone done) override;

    // Every request so far, in order, by form.
    std::vector<FolderDialogRequest> folder_requests() const { return script_.folder_requests(); }
    std::vector<SaveDialogRequest> save_requests() const { return script_.save_requests(); }
    std::vector<OpenDialogRequest> open_requests() const { return script_.open_requests(); }

  private:
    // The next line's step, queued on `script_`; none queued when no line is left.
    void queue_next_answer(std::string_view dialog);

    std::filesystem::path answers_;
    std::mutex mutex_;
    std::size_t taken_ = 0;  // the lines dialogs have taken so far
    ScriptedDialogService script_;
};

}  // namespace zuno::core::dialogs
