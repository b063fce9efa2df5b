/*
 * A bounded queue of paths between blocking senders and a receiver that can sleep with a deadline.
 * One mutex guards all the state; senders wait on `room_` and the receiver on `ready_`, and each
 * side signals the other after letting go of the lock.
 */
#include "zuno/core/librarysync/path_channel.hpp"

namespace zuno::core::librarysync {

// Blocks while the queue is full. False means the receiving end was closed, before or during the
// wait, and the path is dropped.
bool PathChannel::send(std::filesystem::path path) {
    std::unique_lock lock(mutex_);
    ++waiting_senders_;
    room_.wait(lock, [&] { return closed_ || paths_.size() < capacity_; });
    --waiting_senders_;
    if (closed_) {
        return false;
    }
    paths_.push_back(std::move(path));
    lock.unlock();
    ready_.notify_one();
    return true;
}

std::optional<std::filesystem::path> PathChannel::try_receive() {
    std::unique_lock lock(mutex_);
    if (paths_.empty()) {
        return std::nullopt;
    }
    std::filesystem::path path = std::move(paths_.front());
    paths_.pop_front();
    ++received_;
    lock.unlock();
    room_.notify_one();
    return path;
}

bool PathChannel::has_paths() const {
    std::lock_guard lock(mutex_);
    return !paths_.empty();
}

void PathChannel::wait(std::optional<std::chrono::steady_clock::time_point> deadline) {
    std::unique_lock lock(mutex_);
    const auto done = [&] { return woken_ || !paths_.empty(); };
    if (deadline) {
        ready_.wait_until(lock, *deadline, done);
    } else {
        ready_.wait(lock, done);
    }
    // The wake is used up here. One that came before the wait began still ends it at once.
    woken_ = false;
}

void PathChannel::wake_receiver() {
    {
        std::lock_guard lock(mutex_);
        woken_ = true;
    }
    ready_.notify_all();
}

void PathChannel::close_receiver() {
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        paths_.clear();
    }
    // Wakes all senders, not one: each has to return false, and no later receive would wake the
    // next.
    room_.notify_all();
}

std::size_t PathChannel::size() const {
    std::lock_guard lock(mutex_);
    return paths_.size();
}

std::size_t PathChannel::waiting_senders() const {
    std::lock_guard lock(mutex_);
    return waiting_senders_;
}

std::size_t PathChannel::received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

}  // namespace zuno::core::librarysync
