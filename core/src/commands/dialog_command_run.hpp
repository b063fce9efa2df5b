#pragma once
// One command that shows a native dialog, from its claim on the one-dialog turn to its
// answer. The turn goes back as soon as the dialog has answered (`release_turn`), or with the
// answer; `finish` gives it back first, so a caller that got the answer can open the next dialog
// at once. A run let go unfinished (a dialog answer that never comes, a dropped task) answers as
// a cancel would.
#include <atomic>
#include <utility>

#include "zuno/core/dialogs/dialog_turn.hpp"
#include "zuno/core/ipc/command_call.hpp"

namespace zuno::core::ipc {

class DialogCommandRun {
  public:
    DialogCommandRun(DeferredReply reply, dialogs::DialogTurn turn, JsonReply cancelled)
        : reply_(std::move(reply)), turn_(std::move(turn)), cancelled_(std::move(cancelled)) {}
    ~DialogCommandRun() { finish(std::move(cancelled_)); }
    DialogCommandRun(const DialogCommandRun&) = delete;
    DialogCommandRun& operator=(const DialogCommandRun&) = delete;

    void release_turn() noexcept { turn_.release(); }

    void finish(CommandResult result) {
        if (finished_.exchange(true))
            return;
        turn_.release();
        reply_.answer(std::move(result));
    }

  private:
    DeferredReply reply_;
    dialogs::DialogTurn turn_;
    JsonReply cancelled_;
    std::atomic<bool> finished_{false};
};

}  // namespace zuno::core::ipc
