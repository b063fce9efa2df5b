/*
 * Runs posted tasks and timers on a fixed set of detached threads that share one asio context,
 * next to a pool for blocking work. Each worker co-owns the state and lowers the thread count once
 * the context stops running. Shutdown stops the context and then waits for that count to reach
 * zero, since there are no threads to join.
 */
#include "zuno/core/runtime/async_runtime.hpp"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include <fmt/format.h>
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>

#include "zuno/domain/thread_name.hpp"

namespace zuno::core::runtime {

struct AsyncRuntime::State {
    asio::io_context context;
    // Keeps context.run() from returning while no work is queued; without it workers would end as
    // soon as they found nothing to do.
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> guard{
        context.get_executor()};
    std::mutex mutex;
    std::condition_variable thread_ended;
    std::size_t threads = 0;
    bool stopped = false;
};

AsyncRuntime::AsyncRuntime(RuntimeOptions options)
    : state_(std::make_shared<State>()), blocking_(options.blocking) {
    auto count = options.async_threads;
    if (count == 0) {
        // hardware_concurrency() may return 0 when the number is unknown, so the floor of 2 covers
        // that as well as single-core machines.
        count = std::max<std::size_t>(2, std::thread::hardware_concurrency());
    }
    // Set before the first thread starts, so that shutdown also waits for workers that have not
    // yet begun to run.
    state_->threads = count;
    for (std::size_t i = 1; i <= count; ++i) {
        // Workers hold the shared state, so work abandoned at shutdown never touches freed
        // memory; they are detached and never joined.
        std::thread([state = state_, i] {
            domain::set_current_thread_name(fmt::format("zuno-async-{}", i));
            state->context.run();
            std::lock_guard lock(state->mutex);
            --state->threads;
            state->thread_ended.notify_all();
        }).detach();
    }
}

AsyncRuntime::~AsyncRuntime() {
    shutdown(std::chrono::seconds(3));
}

// True means the task was accepted, not that it will run: handlers still queued when the context
// stops are left unrun.
bool AsyncRuntime::post(std::function<void()> task) {
    {
        std::lock_guard lock(state_->mutex);
        if (state_->stopped) {
            return false;
        }
    }
    asio::post(state_->context, std::move(task));
    return true;
}

TimerHandle AsyncRuntime::after(std::chrono::steady_clock::duration delay,
                                std::function<void()> task, CancellationToken token) {
    auto timer = std::make_shared<asio::steady_timer>(state_->context, delay);
    auto registration = std::make_shared<CancellationRegistration>();
    // The handler holds the timer, which keeps it alive until the wait ends. The cancel callback
    // has only a weak pointer, so a late cancel finds nothing and does no harm.
    timer->async_wait([timer, registration, token, task = std::move(task)](std::error_code ec) {
        registration->reset();
        // The token is checked as well as `ec`, because a timer that has already expired completes
        // without an error even if cancellation arrives before its handler runs.
        if (!ec && !token.is_cancelled()) {
            task();
        }
    });
    // Cancelling posts onto the timer's own executor: asio timers are not thread-safe.
    auto cancel = [weak = std::weak_ptr<asio::steady_timer>(timer), state = state_] {
        asio::post(state->context, [weak] {
            if (auto live = weak.lock()) {
                live->cancel();
            }
        });
    };
    *registration = token.on_cancel(cancel);
    return TimerHandle(cancel);
}

std::size_t AsyncRuntime::async_thread_count() const {
    std::lock_guard lock(state_->mutex);
    return state_->threads;
}

// Both waits share one budget: if the blocking pool uses 2 of 3 seconds, the workers get the
// remaining one. A repeated call only waits again. A task must not call this on a worker, whose
// own count cannot drop while it waits.
bool AsyncRuntime::shutdown(std::chrono::steady_clock::duration timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    {
        std::lock_guard lock(state_->mutex);
        if (!state_->stopped) {
            state_->stopped = true;
            state_->guard.reset();
            state_->context.stop();
        }
    }
    bool blocking_done = blocking_.shutdown(timeout);
    std::unique_lock lock(state_->mutex);
    bool async_done =
        state_->thread_ended.wait_until(lock, deadline, [&] { return state_->threads == 0; });
    return blocking_done && async_done;
}

}  // namespace zuno::core::runtime
