/*
 * Runs blocking tasks in queue order on detached threads that are started on demand, up to a cap,
 * and end after standing idle for the keep-alive time. One mutex guards the queue and the
 * counters, and is released while a task runs. Shutdown refuses new tasks but lets the workers
 * empty the queue before they end.
 */
#include "zuno/core/runtime/blocking_pool.hpp"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <fmt/format.h>

#include "zuno/domain/thread_name.hpp"

namespace zuno::core::runtime {

struct BlockingPool::State {
    BlockingPoolOptions options;
    mutable std::mutex mutex;
    std::condition_variable work_ready;
    std::condition_variable thread_ended;
    std::deque<std::function<void()>> queue;
    std::size_t threads = 0;
    std::size_t idle = 0;
    std::size_t next_name = 1;
    bool stopping = false;
};

namespace {

// `state` is held by value, so a worker that outlasts the pool still has a valid mutex and queue.
void worker_loop(std::shared_ptr<BlockingPool::State> state, std::size_t number) {
    domain::set_current_thread_name(fmt::format("zuno-blocking-{}", number));
    std::unique_lock lock(state->mutex);
    for (;;) {
        if (state->queue.empty()) {
            ++state->idle;
            bool woke = state->work_ready.wait_for(lock, state->options.keep_alive, [&] {
                return !state->queue.empty() || state->stopping;
            });
            --state->idle;
            // `woke` is false only when the keep-alive time ran out with nothing to do. While
            // stopping, a worker leaves only once the queue is empty, so accepted tasks still run.
            if (!woke || (state->queue.empty() && state->stopping)) {
                break;
            }
        }
        auto task = std::move(state->queue.front());
        state->queue.pop_front();
        lock.unlock();
        task();
        task = nullptr;  // release what the task captured outside the lock
        lock.lock();
    }
    --state->threads;
    state->thread_ended.notify_all();
}

}  // namespace

BlockingPool::BlockingPool(BlockingPoolOptions options) : state_(std::make_shared<State>()) {
    state_->options = options;
    // With a cap of 0 no thread would ever start and posted tasks would wait forever.
    if (state_->options.max_threads == 0) {
        state_->options.max_threads = 1;
    }
}

BlockingPool::~BlockingPool() {
    shutdown(std::chrono::seconds(3));
}

bool BlockingPool::post(std::function<void()> task) {
    std::unique_lock lock(state_->mutex);
    if (state_->stopping) {
        return false;
    }
    state_->queue.push_back(std::move(task));
    // Queued work beyond the idle threads gets a new thread, while the cap allows.
    if (state_->queue.size() > state_->idle && state_->threads < state_->options.max_threads) {
        // Counted before the thread exists, so a shutdown right after this still waits for it.
        ++state_->threads;
        auto number = state_->next_name++;
        std::thread(worker_loop, state_, number).detach();
    } else {
        state_->work_ready.notify_one();
    }
    return true;
}

std::size_t BlockingPool::thread_count() const {
    std::lock_guard lock(state_->mutex);
    return state_->threads;
}

// Returns false if threads are still at work when the timeout ends; they carry on and finish by
// themselves.
bool BlockingPool::shutdown(std::chrono::steady_clock::duration timeout) {
    std::unique_lock lock(state_->mutex);
    state_->stopping = true;
    state_->work_ready.notify_all();
    return state_->thread_ended.wait_for(lock, timeout, [&] { return state_->threads == 0; });
}

}  // namespace zuno::core::runtime
