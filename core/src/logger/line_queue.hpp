#pragma once
// The bounded, lossy queue between every logging thread and the one writer thread. Producers
// hold its lock only to append one line; when the queue is full the new line is dropped and
// counted, and the producer goes on. The writer takes the whole backlog at once, every few
// milliseconds or sooner when the backlog grows, so that producers rarely need to wake it.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "logger/daily_file.hpp"
#include "logger/timestamp.hpp"

namespace zuno::core::logger {

inline constexpr std::size_t kQueueCapacity = 128'000;
// How long queued lines may wait for the writer, and the backlog that wakes it at once.
inline constexpr std::chrono::milliseconds kWriterPeriod{10};
inline constexpr std::size_t kWakeBacklog = 1024;

class LineQueue {
  public:
    LineQueue(DailyFile file, Clock clock, std::size_t capacity = kQueueCapacity);

    // False when the line was dropped (queue full or writer stopped).
    bool offer(std::string line);

    std::uint64_t dropped() const { return dropped_.load(std::memory_order_relaxed); }

    // Waits until every line offered so far has been written, or the time runs out.
    bool flush(std::chrono::milliseconds timeout);
    // A flush asked for that the writer has not taken up yet.
    bool flush_pending();

    // Pauses the writer between batches (for tests and benchmarks that fill the queue).
    void hold_writer(bool hold);

    // Asks the writer to write what is queued and stop; waits up to `timeout` for it.
    // Returns false when the writer did not finish in time.
    bool stop(std::chrono::milliseconds timeout);

    // Runs the writer loop until stop (the thread body).
    void run_writer();

  private:
    std::mutex mutex_;
    std::condition_variable wake_writer_;
    std::condition_variable progress_;
    std::vector<std::string> pending_;
    std::size_t capacity_;
    std::uint64_t offered_ = 0;
    std::uint64_t written_ = 0;
    bool stopping_ = false;
    bool finished_ = false;
    bool held_ = false;
    bool flush_requested_ = false;
    std::atomic<std::uint64_t> dropped_{0};
    DailyFile file_;
    Clock clock_;
};

// Owns the writer thread of a queue: started by the constructor, stopped by stop() or the
// destructor (100 ms to hand over the stop, then up to 1 s to drain; a writer that overruns is
// left to finish on its own).
class WriterThread {
  public:
    explicit WriterThread(std::shared_ptr<LineQueue> queue);
    ~WriterThread();
    WriterThread(const WriterThread&) = delete;
    WriterThread& operator=(const WriterThread&) = delete;

    void stop();
    const std::shared_ptr<LineQueue>& queue() const { return queue_; }

  private:
    std::shared_ptr<LineQueue> queue_;
    std::thread thread_;
};

}  // namespace zuno::core::logger
