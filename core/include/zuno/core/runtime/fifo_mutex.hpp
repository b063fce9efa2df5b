#pragma once
// A mutex whose waiters are served in the order they arrived, meant to be held across blocking
// calls (a whole playback step, a feed run, a session save). Tasks that wait on it belong on the
// blocking pool, never on the async workers.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <utility>

namespace zuno::core::runtime {

class FifoMutex {
  public:
    class Guard {
      public:
        Guard() = default;
        explicit Guard(FifoMutex& owner) : owner_(&owner) {}
        Guard(Guard&& other) noexcept : owner_(std::exchange(other.owner_, nullptr)) {}
        Guard& operator=(Guard&& other) noexcept {
            if (this != &other) {
                release();
                owner_ = std::exchange(other.owner_, nullptr);
            }
            return *this;
        }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;
        ~Guard() { release(); }

        bool owns() const { return owner_ != nullptr; }
        void release() {
            if (owner_ != nullptr) {
                std::exchange(owner_, nullptr)->unlock();
            }
        }

      private:
        FifoMutex* owner_ = nullptr;
    };

    // Waits, without a time-out, until every earlier arrival has had and released the lock.
    [[nodiscard]] Guard lock();

    // Callers in line behind the one whose turn it is, for tests that must know a caller has
    // taken its place before they go on.
    std::size_t waiting() const;

  private:
    void unlock();

    mutable std::mutex mutex_;
    std::condition_variable turn_changed_;
    std::uint64_t next_ticket_ = 0;
    std::uint64_t serving_ = 0;
};

}  // namespace zuno::core::runtime
