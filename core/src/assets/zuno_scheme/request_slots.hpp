#pragma once
// At most `capacity` requests of the `zuno` scheme do work at once; a request waits a bounded
// time for a slot and is refused when none frees up.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <utility>

namespace zuno::core::assets {

class RequestSlots {
  public:
    class Slot {
      public:
        explicit Slot(RequestSlots* owner) : owner_(owner) {}
        Slot(Slot&& other) noexcept : owner_(std::exchange(other.owner_, nullptr)) {}
        Slot& operator=(Slot&&) = delete;
        ~Slot() {
            if (owner_ != nullptr)
                owner_->release();
        }

      private:
        RequestSlots* owner_;
    };

    RequestSlots(std::size_t capacity, std::chrono::milliseconds wait)
        : capacity_(capacity), wait_(wait) {}

    // A held slot, or nothing once the wait ran out with every slot taken.
    std::optional<Slot> acquire();
    std::size_t in_use() const;

  private:
    void release();

    const std::size_t capacity_;
    const std::chrono::milliseconds wait_;
    mutable std::mutex mutex_;
    std::condition_variable freed_;
    std::size_t taken_ = 0;
};

}  // namespace zuno::core::assets
