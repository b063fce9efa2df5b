#include "zuno/core/settings/apply_order.hpp"

#include <condition_variable>
#include <mutex>
#include <set>

namespace zuno::core {

struct SettingsApplyTurn::Queue {
    std::mutex mutex;
    std::condition_variable turn_passed;
    std::uint64_t next = 0;                // the number the next take() hands out
    std::uint64_t serving = 0;             // the lowest number that has not passed its turn on
    std::set<std::uint64_t> passed_early;  // numbers above `serving` already passed on
    std::size_t waiting = 0;               // turns blocked in wait()
};

SettingsApplyTurn::SettingsApplyTurn(SettingsApplyTurn&& other) noexcept
    : queue_(std::move(other.queue_)), number_(other.number_) {}

SettingsApplyTurn& SettingsApplyTurn::operator=(SettingsApplyTurn&& other) noexcept {
    if (this != &other) {
        pass_on();
        queue_ = std::move(other.queue_);
        number_ = other.number_;
    }
    return *this;
}

SettingsApplyTurn::~SettingsApplyTurn() {
    pass_on();
}

void SettingsApplyTurn::wait() const {
    if (!queue_) {
        return;
    }
    std::unique_lock lock(queue_->mutex);
    ++queue_->waiting;
    queue_->turn_passed.wait(lock, [this] { return queue_->serving == number_; });
    --queue_->waiting;
}

void SettingsApplyTurn::pass_on() {
    if (!queue_) {
        return;
    }
    {
        std::lock_guard lock(queue_->mutex);
        if (number_ == queue_->serving) {
            ++queue_->serving;
            // Later numbers that ended before their turn came are passed over too.
            while (queue_->passed_early.erase(queue_->serving) > 0) {
                ++queue_->serving;
            }
        } else {
            queue_->passed_early.insert(number_);
        }
    }
    queue_->turn_passed.notify_all();
    queue_.reset();
}

SettingsApplyOrder::SettingsApplyOrder() : queue_(std::make_shared<SettingsApplyTurn::Queue>()) {}

SettingsApplyTurn SettingsApplyOrder::take() {
    std::lock_guard lock(queue_->mutex);
    return SettingsApplyTurn(queue_, queue_->next++);
}

std::size_t SettingsApplyOrder::waiting() const {
    std::lock_guard lock(queue_->mutex);
    return queue_->waiting;
}

}  // namespace zuno::core
