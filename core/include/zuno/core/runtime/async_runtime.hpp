#pragma once
// The asynchronous runtime: an async pool of worker threads ("zuno-async-N") for command
// tasks and background loops, the blocking pool ("zuno-blocking-N"), and steady timers.
// Tasks are plain functions; a task that blocks on files, the database or decoding belongs on
// the blocking pool.
#include <chrono>
#include <cstddef>
#include <functional>
#include <future>
#include <memory>

#include "zuno/core/runtime/blocking_pool.hpp"
#include "zuno/core/runtime/cancellation.hpp"
#include "zuno/core/runtime/join_handle.hpp"

namespace zuno::core::runtime {

struct RuntimeOptions {
    // 0: one worker per core, at least two.
    std::size_t async_threads = 0;
    BlockingPoolOptions blocking;
};

// A timer started by `AsyncRuntime::after`; cancelling (or destroying the handle) stops it
// unless it has already fired.
class TimerHandle {
  public:
    TimerHandle() = default;
    explicit TimerHandle(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    TimerHandle(TimerHandle&&) noexcept = default;
    TimerHandle& operator=(TimerHandle&& other) noexcept {
        cancel();
        cancel_ = std::move(other.cancel_);
        return *this;
    }
    ~TimerHandle() { cancel(); }
    void cancel() {
        if (cancel_) {
            std::exchange(cancel_, nullptr)();
        }
    }
    // Lets the timer run without a handle.
    void detach() { cancel_ = nullptr; }

  private:
    std::function<void()> cancel_;
};

class AsyncRuntime {
  public:
    explicit AsyncRuntime(RuntimeOptions options = {});
    ~AsyncRuntime();
    AsyncRuntime(const AsyncRuntime&) = delete;
    AsyncRuntime& operator=(const AsyncRuntime&) = delete;

    // Queues `task` on the async pool; false once the runtime has stopped.
    bool post(std::function<void()> task);

    template <class F>
    auto spawn(F task) -> JoinHandle<std::invoke_result_t<F>> {
        return spawn_through([this](std::function<void()> work) { post(std::move(work)); },
                             std::move(task));
    }

    template <class F>
    auto spawn_blocking(F task) -> JoinHandle<std::invoke_result_t<F>> {
        return blocking_.spawn(std::move(task));
    }

    BlockingPool& blocking() { return blocking_; }

    // Runs `task` on the async pool once `delay` has passed, unless the handle is cancelled or
    // dropped first, or `token` is cancelled first.
    [[nodiscard]] TimerHandle after(std::chrono::steady_clock::duration delay,
                                    std::function<void()> task,
                                    CancellationToken token = CancellationToken());

    std::size_t async_thread_count() const;

    // Stops both pools, waiting up to `timeout` for running work; work still running after that
    // is abandoned, never joined. True when everything ended in time.
    bool shutdown(std::chrono::steady_clock::duration timeout);

    struct State;

  private:
    std::shared_ptr<State> state_;
    BlockingPool blocking_;
};

}  // namespace zuno::core::runtime
