#pragma once
// A dialog service that answers from a script instead of showing anything, for tests and the
// end-to-end harness. Each dialog takes the next step: a chosen path, a cancel, an entry without
// a local path, a dropped answer (the callback is let go uncalled), or a hold (the dialog stays
// "open" until the test answers it). A message dialog takes the steps yes, no, ok and cancel as
// its answer; a path there closes it. With the script used up, a dialog is cancelled. Every
// request is kept, so a test can check titles and names.
#include <deque>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <vector>

#include "zuno/core/dialogs/dialog_service.hpp"

namespace zuno::core::dialogs {

struct DialogStep {
    enum class Kind { Path, Cancel, NoLocalPath, Drop, Hold, Yes, No, Ok };
    Kind kind = Kind::Cancel;
    std::filesystem::path path;

    static DialogStep choose(std::filesystem::path p) { return {Kind::Path, std::move(p)}; }
    static DialogStep cancel() { return {Kind::Cancel, {}}; }
    static DialogStep no_local_path() { return {Kind::NoLocalPath, {}}; }
    static DialogStep drop() { return {Kind::Drop, {}}; }
    static DialogStep hold() { return {Kind::Hold, {}}; }
    static DialogStep yes() { return {Kind::Yes, {}}; }
    static DialogStep no() { return {Kind::No, {}}; }
    static DialogStep ok() { return {Kind::Ok, {}}; }
};

// One step per line: "cancel", "yes", "no", "ok", or a path chosen as it stands. Empty lines
// are skipped.
std::vector<DialogStep> parse_dialog_script(std::string_view text);

class ScriptedDialogService final : public DialogService {
  public:
    ScriptedDialogService() = default;
    explicit ScriptedDialogService(std::vector<DialogStep> steps);

    void push(DialogStep step);

    void pick_folder(FolderDialogRequest request, DialogDone done) override;
    void pick_save_file(SaveDialogRequest request, DialogDone done) override;
    void show_message(MessageDialogRequest request, MessageDone done) override;
    void pick_open_file(OpenDialogRequest request, DialogDone done) override;

    std::vector<FolderDialogRequest> folder_requests() const;
    std::vector<SaveDialogRequest> save_requests() const;
    std::vector<MessageDialogRequest> message_requests() const;
    std::vector<OpenDialogRequest> open_requests() const;
    // How many dialogs are held open (pickers and messages).
    std::size_t held() const;
    // Answers the oldest picker held open; false when none is.
    bool answer_held(DialogAnswer answer);
    // Answers the oldest message dialog held open; false when none is.
    bool answer_held_message(MessageAnswer answer);

  private:
    void take_step(DialogDone done);
    DialogStep next_step();

    mutable std::mutex mutex_;
    std::deque<DialogStep> steps_;
    std::vector<FolderDialogRequest> folders_;
    std::vector<SaveDialogRequest> saves_;
    std::vector<MessageDialogRequest> messages_;
    std::vector<OpenDialogRequest> opens_;
    std::deque<DialogDone> held_;
    std::deque<MessageDone> held_messages_;
};

}  // namespace zuno::core::dialogs
