#pragma once
// The pool for blocking work (files, the database, decoding, long waits). It starts with no
// thread, adds one whenever work arrives and no thread is idle, up to a cap, and lets a thread
// go after it has been idle for a while. Threads are named "zuno-blocking-N".
#include <chrono>
#include <cstddef>
#include <functional>
#include <future>
#include <memory>

#include "zuno/core/runtime/join_handle.hpp"

namespace zuno::core::runtime {

struct BlockingPoolOptions {
    std::size_t max_threads = 64;
    std::chrono::steady_clock::duration keep_alive = std::chrono::seconds(10);
};

class BlockingPool {
  public:
    explicit BlockingPool(BlockingPoolOptions options = {});
    ~BlockingPool();
    BlockingPool(const BlockingPool&) = delete;
    BlockingPool& operator=(const BlockingPool&) = delete;

    // Queues `task`; returns false once the pool is shutting down (the task is dropped).
    bool post(std::function<void()> task);

    template <class F>
    auto spawn(F task) -> JoinHandle<std::invoke_result_t<F>> {
        return spawn_through([this](std::function<void()> work) { post(std::move(work)); },
                             std::move(task));
    }

    // Threads alive now (busy or idle).
    std::size_t thread_count() const;

    // Stops taking work, lets idle threads end, and waits up to `timeout` for busy ones;
    // threads still busy after that are left running and never joined. Returns true when every
    // thread ended in time.
    bool shutdown(std::chrono::steady_clock::duration timeout);

    struct State;

  private:
    std::shared_ptr<State> state_;
};

}  // namespace zuno::core::runtime
