#pragma once
// A small pool for blocking work (the `zuno` scheme's requests): threads "zuno-blocking-N"
// started on demand up to a cap, joined when the pool goes.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace zuno::core::app {

class BlockingWorkers {
  public:
    explicit BlockingWorkers(std::size_t max_threads = 32) : max_threads_(max_threads) {}
    ~BlockingWorkers();
    BlockingWorkers(const BlockingWorkers&) = delete;
    BlockingWorkers& operator=(const BlockingWorkers&) = delete;

    void spawn(std::function<void()> work);

  private:
    void run();

    const std::size_t max_threads_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> queue_;
    std::vector<std::thread> threads_;
    std::size_t idle_ = 0;
    bool stopping_ = false;
};

}  // namespace zuno::core::app
