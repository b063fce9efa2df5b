/*
 * Stands in for a main thread with a task queue: other threads queue tasks, and the thread that
 * calls run_pending or run_until runs them in order. The mutex is released while a task runs, so a
 * task may queue more. Stopping discards what is queued and refuses later tasks.
 */
#include "zuno/core/runtime/headless_main_thread.hpp"

namespace zuno::core::runtime {

bool HeadlessMainThread::run_on_main(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        if (stopped_) {
            return false;
        }
        tasks_.push_back(std::move(task));
    }
    queued_.notify_one();
    return true;
}

// Takes one task at a time, so tasks queued by a running task are run and counted in the same
// call.
std::size_t HeadlessMainThread::run_pending() {
    std::size_t ran = 0;
    for (;;) {
        std::function<void()> task;
        {
            std::lock_guard lock(mutex_);
            if (tasks_.empty()) {
                return ran;
            }
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task();
        ++ran;
    }
}

bool HeadlessMainThread::run_until(const std::function<bool()>& done,
                                   std::chrono::steady_clock::duration timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        run_pending();
        // `done` is checked after queued tasks have run, and the thread then sleeps until a task,
        // a stop or the deadline. A condition that changes without a queued task is noticed only
        // then.
        if (done()) {
            return true;
        }
        std::unique_lock lock(mutex_);
        if (!queued_.wait_until(lock, deadline, [&] { return !tasks_.empty() || stopped_; })) {
            // run_pending takes the same mutex, so the lock must go first. This last round catches
            // tasks queued right at the deadline.
            lock.unlock();
            run_pending();
            return done();
        }
        if (stopped_) {
            return done();
        }
    }
}

void HeadlessMainThread::stop() {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    tasks_.clear();
    queued_.notify_all();
}

bool HeadlessMainThread::stopped() const {
    std::lock_guard lock(mutex_);
    return stopped_;
}

}  // namespace zuno::core::runtime
