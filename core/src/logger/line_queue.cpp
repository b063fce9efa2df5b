/*
 * Moves log lines from many threads to the one thread that writes the file. offer() appends to
 * pending_ under the mutex, and run_writer() swaps the whole backlog out and writes it with the
 * mutex released, so producers do not wait for the disk. offered_ and written_ count lines, which
 * lets flush() wait for a position instead of an empty queue. WriterThread runs the loop and
 * shares ownership of the queue with it.
 */
#include "logger/line_queue.hpp"

#include <algorithm>

#include "zuno/domain/thread_name.hpp"

namespace zuno::core::logger {

LineQueue::LineQueue(DailyFile file, Clock clock, std::size_t capacity)
    : capacity_(capacity), file_(std::move(file)), clock_(std::move(clock)) {}

bool LineQueue::offer(std::string line) {
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        if (stopping_ || pending_.size() >= capacity_) {
            dropped_.fetch_add(1, std::memory_order_relaxed);
            return false;
        }
        pending_.push_back(std::move(line));
        // Equality rather than >= gives one wake-up as the backlog reaches the mark, not one for
        // each line after it.
        wake = pending_.size() == std::min(kWakeBacklog, capacity_);
        ++offered_;
    }
    if (wake) {
        wake_writer_.notify_one();
    }
    return true;
}

bool LineQueue::flush(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // Fixes the goal at the lines accepted so far: with 500 offered and 480 written it waits for
    // 500, however many arrive meanwhile. A finished writer also ends the wait.
    auto target = offered_;
    flush_requested_ = true;
    wake_writer_.notify_one();
    return progress_.wait_for(lock, timeout, [&] { return written_ >= target || finished_; });
}

bool LineQueue::flush_pending() {
    std::lock_guard lock(mutex_);
    return flush_requested_;
}

void LineQueue::hold_writer(bool hold) {
    {
        std::lock_guard lock(mutex_);
        held_ = hold;
    }
    wake_writer_.notify_one();
}

bool LineQueue::stop(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    stopping_ = true;
    held_ = false;
    wake_writer_.notify_one();
    return progress_.wait_for(lock, timeout, [&] { return finished_; });
}

void LineQueue::run_writer() {
    std::vector<std::string> batch;
    std::unique_lock lock(mutex_);
    std::string chunk;
    for (;;) {
        // The wait gives up after the period even when the condition is false, which is how a
        // small backlog gets written without a producer's wake-up.
        wake_writer_.wait_for(lock, kWriterPeriod, [&] {
            return stopping_ || (!held_ && (flush_requested_ || pending_.size() >= kWakeBacklog));
        });
        // Stopping counts only once the queue is empty, so accepted lines are still written;
        // offer() refuses new ones by then, so the end is reached.
        if (pending_.empty() && stopping_) {
            break;
        }
        if (pending_.empty()) {
            // A flush asked for when everything was already written is answered: left set, the
            // wake condition would stay true and the writer would spin holding the lock.
            flush_requested_ = false;
            continue;
        }
        if (held_) {
            continue;
        }
        // Cleared under the same lock as the swap: this batch holds every line the request was
        // waiting for, and a flush that comes during the write sets the flag anew.
        flush_requested_ = false;
        batch.swap(pending_);
        lock.unlock();
        // Consecutive lines of one day go to the file in one write.
        auto now = clock_();
        for (const auto& line : batch) {
            chunk += line;
            // Checked after a whole line is added, so a chunk may exceed 64 KiB but never ends
            // inside a line. Reading the clock again lets a long batch move to the next day's
            // file.
            if (chunk.size() >= 64 * 1024) {
                file_.write(chunk, now);
                chunk.clear();
                now = clock_();
            }
        }
        if (!chunk.empty()) {
            file_.write(chunk, now);
            chunk.clear();
        }
        auto count = batch.size();
        batch.clear();
        lock.lock();
        // Counts lines handed to the file, even if a write failed, so that a flush does not wait
        // for lines that are lost.
        written_ += count;
        progress_.notify_all();
    }
    finished_ = true;
    progress_.notify_all();
}

WriterThread::WriterThread(std::shared_ptr<LineQueue> queue) : queue_(std::move(queue)) {
    // The thread captures its own shared pointer, not `this`, so the queue outlives a WriterThread
    // that had to detach.
    thread_ = std::thread([q = queue_] {
        domain::set_current_thread_name("zuno-log-writer");
        q->run_writer();
    });
}

WriterThread::~WriterThread() {
    stop();
}

void WriterThread::stop() {
    // Makes a second call harmless, such as the destructor's after an explicit stop().
    if (!thread_.joinable()) {
        return;
    }
    if (queue_->stop(std::chrono::milliseconds(1100))) {
        thread_.join();
    } else {
        thread_.detach();  // it holds its own reference to the queue
    }
}

}  // namespace zuno::core::logger
