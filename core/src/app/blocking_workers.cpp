/*
 * Keeps one queue under one mutex and runs each item outside it, on threads added only when the
 * queued work outnumbers the idle ones; destruction lets the queue drain before joining.
 */
#include "app/blocking_workers.hpp"

#include <string>

#include "zuno/domain/thread_name.hpp"

namespace zuno::core::app {

BlockingWorkers::~BlockingWorkers() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    ready_.notify_all();
    for (auto& thread : threads_)
        thread.join();
}

void BlockingWorkers::spawn(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
    // The new item already counts: with one idle thread a first item gives 1 < 1 and starts
    // nothing, while a second, queued before that thread wakes, gives 1 < 2.
    if (idle_ < queue_.size() && threads_.size() < max_threads_) {
        auto index = threads_.size();
        threads_.emplace_back([this, index] {
            domain::set_current_thread_name("zuno-blocking-" + std::to_string(index));
            run();
        });
    }
    ready_.notify_one();
}

void BlockingWorkers::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idle_;
        ready_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        --idle_;
        if (queue_.empty())
            return;  // stopping with nothing left
        auto work = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        work();
        lock.lock();
    }
}

}  // namespace zuno::core::app
