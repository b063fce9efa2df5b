/*
 * Answers dialog requests from a queue of prepared steps and keeps each request for later
 * inspection. A request is recorded, the front step is taken, and the callback is then called,
 * parked or left alone according to that step's kind. Parked callbacks wait in two queues, one for
 * pickers and one for messages, until they are answered by hand. A single mutex guards the queues
 * and records, and callbacks run with it released.
 */
#include "zuno/core/dialogs/scripted_dialog_service.hpp"

#include <utility>

namespace zuno::core::dialogs {

// One step per non-empty line, with LF or CRLF endings. The four words match only whole and in
// lower case; other text becomes a path, so "Cancel" is a path too. "ok\r\n\n/tmp/a" gives an ok
// step and the path "/tmp/a".
std::vector<DialogStep> parse_dialog_script(std::string_view text) {
    std::vector<DialogStep> steps;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline must end the loop here: npos + 1 wraps to 0, and substr(0)
        // would hand back the same text for ever.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty()) {
            continue;
        }
        if (line == "cancel") {
            steps.push_back(DialogStep::cancel());
        } else if (line == "yes") {
            steps.push_back(DialogStep::yes());
        } else if (line == "no") {
            steps.push_back(DialogStep::no());
        } else if (line == "ok") {
            steps.push_back(DialogStep::ok());
        } else {
            steps.push_back(DialogStep::choose(std::filesystem::path(line)));
        }
    }
    return steps;
}

ScriptedDialogService::ScriptedDialogService(std::vector<DialogStep> steps)
    : steps_(steps.begin(), steps.end()) {}

void ScriptedDialogService::push(DialogStep step) {
    std::lock_guard lock(mutex_);
    steps_.push_back(std::move(step));
}

void ScriptedDialogService::pick_folder(FolderDialogRequest request, DialogDone done) {
    {
        // The scope ends before take_step, which locks the same mutex again.
        std::lock_guard lock(mutex_);
        folders_.push_back(std::move(request));
    }
    take_step(std::move(done));
}

void ScriptedDialogService::pick_save_file(SaveDialogRequest request, DialogDone done) {
    {
        std::lock_guard lock(mutex_);
        saves_.push_back(std::move(request));
    }
    take_step(std::move(done));
}

void ScriptedDialogService::show_message(MessageDialogRequest request, MessageDone done) {
    DialogStep step;
    {
        std::lock_guard lock(mutex_);
        messages_.push_back(std::move(request));
        // Recorded, taken and, for Hold, parked under one lock, so another thread cannot see the
        // request without its held callback.
        step = next_step();
        if (step.kind == DialogStep::Kind::Hold) {
            held_messages_.push_back(std::move(done));
            return;
        }
    }
    // The lock is released by now, so the callback may open another dialog on this service without
    // deadlock.
    switch (step.kind) {
        case DialogStep::Kind::Yes:
            done(MessageAnswer::Yes);
            return;
        case DialogStep::Kind::No:
            done(MessageAnswer::No);
            return;
        case DialogStep::Kind::Ok:
            done(MessageAnswer::Ok);
            return;
        case DialogStep::Kind::Cancel:
        // Hold has already returned above; its label only keeps the switch complete.
        case DialogStep::Kind::Hold:
            done(MessageAnswer::Cancel);
            return;
        case DialogStep::Kind::Drop:
            return;  // `done` goes uncalled
        // A path cannot answer a message, so it counts as the message being closed.
        case DialogStep::Kind::Path:
        case DialogStep::Kind::NoLocalPath:
            done(MessageAnswer::Closed);
            return;
    }
}

// Callers must hold mutex_. An empty queue is no error: it yields a default-constructed step.
DialogStep ScriptedDialogService::next_step() {
    DialogStep step;
    if (!steps_.empty()) {
        step = std::move(steps_.front());
        steps_.pop_front();
    }
    return step;
}

void ScriptedDialogService::pick_open_file(OpenDialogRequest request, DialogDone done) {
    {
        std::lock_guard lock(mutex_);
        opens_.push_back(std::move(request));
    }
    take_step(std::move(done));
}

// Shared end of the three pickers, which have recorded their request by now. It follows the same
// pattern as show_message: take or park under the lock, call back outside it.
void ScriptedDialogService::take_step(DialogDone done) {
    DialogStep step;
    {
        std::lock_guard lock(mutex_);
        step = next_step();
        if (step.kind == DialogStep::Kind::Hold) {
            held_.push_back(std::move(done));
            return;
        }
    }
    switch (step.kind) {
        case DialogStep::Kind::Path:
            done(DialogEntry{step.path, "file://" + step.path.string()});
            return;
        case DialogStep::Kind::NoLocalPath:
            // An entry with a URI but no path, the case that dialog_path_result turns into an
            // error.
            done(DialogEntry{std::nullopt, "sftp://host/music"});
            return;
        case DialogStep::Kind::Drop:
            return;  // `done` goes uncalled
        case DialogStep::Kind::Cancel:
        case DialogStep::Kind::Hold:
        case DialogStep::Kind::Yes:
        case DialogStep::Kind::No:
        case DialogStep::Kind::Ok:
            // Message answers do not fit a picker, so they count as no choice, like a cancel.
            done(std::nullopt);
            return;
    }
}

std::vector<FolderDialogRequest> ScriptedDialogService::folder_requests() const {
    std::lock_guard lock(mutex_);
    return folders_;
}

std::vector<SaveDialogRequest> ScriptedDialogService::save_requests() const {
    std::lock_guard lock(mutex_);
    return saves_;
}

std::vector<MessageDialogRequest> ScriptedDialogService::message_requests() const {
    std::lock_guard lock(mutex_);
    return messages_;
}

std::vector<OpenDialogRequest> ScriptedDialogService::open_requests() const {
    std::lock_guard lock(mutex_);
    return opens_;
}

std::size_t ScriptedDialogService::held() const {
    std::lock_guard lock(mutex_);
    // Pickers and messages together; each kind is answered through its own method.
    return held_.size() + held_messages_.size();
}

bool ScriptedDialogService::answer_held_message(MessageAnswer answer) {
    MessageDone done;
    {
        std::lock_guard lock(mutex_);
        if (held_messages_.empty()) {
            return false;
        }
        // Oldest first. The callback leaves the queue under the lock, so it cannot be answered
        // twice, and runs after the lock is gone.
        done = std::move(held_messages_.front());
        held_messages_.pop_front();
    }
    done(answer);
    return true;
}

bool ScriptedDialogService::answer_held(DialogAnswer answer) {
    DialogDone done;
    {
        std::lock_guard lock(mutex_);
        // False tells the caller that no picker is waiting; the answer is then discarded.
        if (held_.empty()) {
            return false;
        }
        done = std::move(held_.front());
        held_.pop_front();
    }
    done(std::move(answer));
    return true;
}

}  // namespace zuno::core::dialogs
