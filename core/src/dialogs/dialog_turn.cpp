/*
 * Lets one native dialog be open at a time: whoever turns the shared flag from closed to open gets
 * a token, and the token's end closes the flag again.
 */
#include "zuno/core/dialogs/dialog_turn.hpp"

#include <utility>

namespace zuno::core::dialogs {

DialogTurn::DialogTurn(DialogTurn&& other) noexcept : flag_(std::exchange(other.flag_, nullptr)) {}

DialogTurn& DialogTurn::operator=(DialogTurn&& other) noexcept {
    if (this != &other) {
        // Gives back the turn held so far; overwriting it would leave its flag open for good.
        release();
        flag_ = std::exchange(other.flag_, nullptr);
    }
    return *this;
}

DialogTurn::~DialogTurn() {
    release();
}

void DialogTurn::release() noexcept {
    // Emptying flag_ first makes a second release, or one on a moved-from turn, do nothing.
    if (auto flag = std::exchange(flag_, nullptr)) {
        flag->open.store(false, std::memory_order_release);
    }
}

std::optional<DialogTurn> take_dialog_turn(std::shared_ptr<NativeDialogFlag> flag) {
    bool closed = false;
    // Test and set are one atomic step, so of two threads only one gets the turn.
    if (!flag || !flag->open.compare_exchange_strong(closed, true, std::memory_order_acq_rel)) {
        return std::nullopt;
    }
    return DialogTurn(std::move(flag));
}

}  // namespace zuno::core::dialogs
