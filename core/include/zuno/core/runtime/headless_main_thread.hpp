#pragma once
// A main-thread queue without a window system, for tests, benchmarks and tools: the thread
// that creates it is the main thread, and it runs queued work when that thread pumps it.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "zuno/core/runtime/main_thread.hpp"

namespace zuno::core::runtime {

class HeadlessMainThread final : public MainThread {
  public:
    HeadlessMainThread() : owner_(std::this_thread::get_id()) {}

    bool run_on_main(std::function<void()> task) override;
    bool is_main_thread() const override { return std::this_thread::get_id() == owner_; }

    // Runs every task queued so far (and those they queue); returns how many ran.
    std::size_t run_pending();
    // Runs queued tasks as they come until `done()` holds or `timeout` passes; true when done.
    bool run_until(const std::function<bool()>& done, std::chrono::steady_clock::duration timeout);
    // Refuses further tasks and drops the queued ones.
    void stop();
    bool stopped() const;

  private:
    std::thread::id owner_;
    mutable std::mutex mutex_;
    std::condition_variable queued_;
    std::deque<std::function<void()>> tasks_;
    bool stopped_ = false;
};

}  // namespace zuno::core::runtime
