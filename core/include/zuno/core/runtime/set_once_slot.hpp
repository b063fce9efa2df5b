#pragma once
#include <memory>
#include <mutex>
#include <utility>

namespace zuno::core {

// A shared handle that goes from empty to filled once and never changes afterwards.
template <class T>
class SetOnceSlot {
  public:
    // False (and nothing changes) when the slot was already filled.
    bool fill(std::shared_ptr<T> value) {
        const std::lock_guard lock(mutex_);
        if (value_) {
            return false;
        }
        value_ = std::move(value);
        return true;
    }
    std::shared_ptr<T> get() const {
        const std::lock_guard lock(mutex_);
        return value_;
    }

  private:
    mutable std::mutex mutex_;
    std::shared_ptr<T> value_;
};

}  // namespace zuno::core
