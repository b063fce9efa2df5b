/*
 * Answers dialogs from a text file. Each request reads the file, takes the first step not yet
 * used, pushes it onto an inner scripted service and then forwards the request there, where that
 * step is consumed. The count of steps taken is the only progress kept between dialogs.
 */
#include "zuno/core/dialogs/answers_file_dialog_service.hpp"

#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "zuno/domain/log.hpp"

namespace zuno::core::dialogs {
namespace {

constexpr std::string_view kAnswersLogTarget = "zuno_lib::dialogs";

// The step as its line reads.
std::string step_word(const DialogStep& step) {
    // The words match those the script parser knows; its remaining kind of step is a path, which
    // the default prints.
    switch (step.kind) {
        case DialogStep::Kind::Cancel:
            return "cancel";
        case DialogStep::Kind::Yes:
            return "yes";
        case DialogStep::Kind::No:
            return "no";
        case DialogStep::Kind::Ok:
            return "ok";
        default:
            return step.path.string();
    }
}

}  // namespace

AnswersFileDialogService::AnswersFileDialogService(std::filesystem::path answers)
    : answers_(std::move(answers)) {}

void AnswersFileDialogService::pick_folder(FolderDialogRequest request, DialogDone done) {
    // Held over both the push and the forwarded request, so two dialogs asked for at once cannot
    // take each other's answer.
    std::lock_guard lock(mutex_);
    queue_next_answer(request.title);
    script_.pick_folder(std::move(request), std::move(done));
}

void AnswersFileDialogService::pick_save_file(SaveDialogRequest request, DialogDone done) {
    std::lock_guard lock(mutex_);
    queue_next_answer(request.title);
    script_.pick_save_file(std::move(request), std::move(done));
}

void AnswersFileDialogService::show_message(MessageDialogRequest request, MessageDone done) {
    std::lock_guard lock(mutex_);
    queue_next_answer(request.title);
    script_.show_message(std::move(request), std::move(done));
}

void AnswersFileDialogService::pick_open_file(OpenDialogRequest request, DialogDone done) {
    std::lock_guard lock(mutex_);
    queue_next_answer(request.title);
    script_.pick_open_file(std::move(request), std::move(done));
}

void AnswersFileDialogService::queue_next_answer(std::string_view dialog) {
    // Read anew for each dialog, so lines appended while the program runs are seen. A file that
    // cannot be opened reads as empty and gives no steps.
    std::ifstream in(answers_, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto steps = parse_dialog_script(text);
    // taken_ counts steps from the start of the file, so used lines must stay in place. With "ok",
    // a blank line and "/tmp/a", a taken_ of 1 picks "/tmp/a", as blank lines make no step.
    if (taken_ >= steps.size()) {
        // The script's end answers cancel, as the user closing the dialog would.
        domain::log::warn(kAnswersLogTarget, "No scripted dialog answer left; cancelling",
                          {{"dialog", std::string(dialog)}, {"answers", answers_.string()}});
        // taken_ stays as it is, so a line added later answers the next dialog.
        return;
    }
    DialogStep step = std::move(steps[taken_]);
    ++taken_;
    // Logged before the push, which moves the step's path away.
    domain::log::info(kAnswersLogTarget, "Answered a dialog from the script",
                      {{"dialog", std::string(dialog)}, {"answer", step_word(step)}});
    script_.push(std::move(step));
}

}  // namespace zuno::core::dialogs
