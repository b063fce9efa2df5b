/*
 * Counts the taken slots under one mutex; acquire waits for a free one, and a destroyed Slot gives
 * its own back through release.
 */
#include "assets/zuno_scheme/request_slots.hpp"

namespace zuno::core::assets {

std::optional<RequestSlots::Slot> RequestSlots::acquire() {
    std::unique_lock lock(mutex_);
    auto deadline = std::chrono::steady_clock::now() + wait_;
    // The condition is tested again after each wake-up, against the same deadline.
    if (!freed_.wait_until(lock, deadline, [&] { return taken_ < capacity_; })) {
        return std::nullopt;
    }
    ++taken_;
    return Slot(this);
}

std::size_t RequestSlots::in_use() const {
    std::lock_guard lock(mutex_);
    return taken_;
}

void RequestSlots::release() {
    {
        std::lock_guard lock(mutex_);
        if (taken_ > 0)
            --taken_;
    }
    freed_.notify_one();
}

}  // namespace zuno::core::assets
