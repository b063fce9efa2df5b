#pragma once
// A value replaced whole by one writer and read by any thread without locks of ours: readers
// get the record current at the moment of the load and may keep it as long as they like.
#include <atomic>
#include <memory>

namespace zuno::audio {

template <class T>
class SwapSlot {
  public:
    explicit SwapSlot(T initial) : value_(std::make_shared<const T>(std::move(initial))) {}

    std::shared_ptr<const T> load() const { return value_.load(std::memory_order_acquire); }
    void store(T value) {
        value_.store(std::make_shared<const T>(std::move(value)), std::memory_order_release);
    }

  private:
    std::atomic<std::shared_ptr<const T>> value_;
};

}  // namespace zuno::audio
