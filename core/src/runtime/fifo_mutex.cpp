#include "zuno/core/runtime/fifo_mutex.hpp"

namespace zuno::core::runtime {

FifoMutex::Guard FifoMutex::lock() {
    std::unique_lock lock(mutex_);
    const std::uint64_t ticket = next_ticket_++;
    turn_changed_.wait(lock, [&] { return serving_ == ticket; });
    return Guard(*this);
}

std::size_t FifoMutex::waiting() const {
    const std::lock_guard lock(mutex_);
    // The ticket being served is the holder's, or that of the caller just woken to take it.
    return next_ticket_ > serving_ ? static_cast<std::size_t>(next_ticket_ - serving_ - 1) : 0;
}

void FifoMutex::unlock() {
    {
        const std::lock_guard lock(mutex_);
        ++serving_;
    }
    turn_changed_.notify_all();
}

}  // namespace zuno::core::runtime
