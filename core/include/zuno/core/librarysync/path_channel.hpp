#pragma once
// The watch path channel: a bounded channel of changed paths from a watcher's thread to one
// root's sync loop. A send waits while the channel is full and the receiver is there; closing
// the receiving end wakes every waiting sender, and every path offered after that is dropped at
// once. The receiver waits for a path, a wake-up (cancellation) or a deadline in one place.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>

namespace zuno::core::librarysync {

inline constexpr std::size_t kWatchChannelCapacity = 512;

class PathChannel {
  public:
    explicit PathChannel(std::size_t capacity = kWatchChannelCapacity) : capacity_(capacity) {}
    PathChannel(const PathChannel&) = delete;
    PathChannel& operator=(const PathChannel&) = delete;

    // Sending side, on the watcher's thread. False when the receiver has gone: the path is
    // dropped.
    bool send(std::filesystem::path path);

    // Receiving side.
    std::optional<std::filesystem::path> try_receive();
    bool has_paths() const;
    // Waits until a path is there, `wake_receiver` was called since the last wait, or
    // `deadline` has passed (none: no deadline).
    void wait(std::optional<std::chrono::steady_clock::time_point> deadline);
    // Wakes the receiver's wait (or its next one); from any thread.
    void wake_receiver();
    // The receiver is gone: queued paths are dropped and blocked senders wake.
    void close_receiver();

    std::size_t size() const;
    // Senders waiting for room now.
    std::size_t waiting_senders() const;
    // Paths the receiver has taken so far.
    std::size_t received() const;

  private:
    const std::size_t capacity_;
    mutable std::mutex mutex_;
    std::condition_variable room_;
    std::condition_variable ready_;
    std::deque<std::filesystem::path> paths_;
    std::size_t waiting_senders_ = 0;
    std::size_t received_ = 0;
    bool woken_ = false;
    bool closed_ = false;
};

}  // namespace zuno::core::librarysync
