#pragma once
// The one native dialog a command may have open at a time. The flag lives once per process, as
// managed state of the application; a command takes the turn with one compare-and-set and holds
// it in a move-only `DialogTurn`, which gives it back when destroyed: on the answer, on every
// failure, and when the command's run is dropped without an answer. The turn is no queue: a
// command that finds it taken answers at once and shows nothing.
#include <atomic>
#include <memory>
#include <optional>

namespace zuno::core::dialogs {

// True while one command holds the turn.
struct NativeDialogFlag {
    std::atomic<bool> open{false};
};

class DialogTurn {
  public:
    DialogTurn(DialogTurn&& other) noexcept;
    DialogTurn& operator=(DialogTurn&& other) noexcept;
    DialogTurn(const DialogTurn&) = delete;
    DialogTurn& operator=(const DialogTurn&) = delete;
    ~DialogTurn();

    // Gives the turn back now; later calls and the destructor do nothing.
    void release() noexcept;

  private:
    friend std::optional<DialogTurn> take_dialog_turn(std::shared_ptr<NativeDialogFlag> flag);
    explicit DialogTurn(std::shared_ptr<NativeDialogFlag> flag) : flag_(std::move(flag)) {}

    std::shared_ptr<NativeDialogFlag> flag_;  // none once given back or moved from
};

// The turn, or none when another command holds it.
std::optional<DialogTurn> take_dialog_turn(std::shared_ptr<NativeDialogFlag> flag);

}  // namespace zuno::core::dialogs
