#pragma once
// The updater's check lock: one check, download or install at a time. It is only ever tried,
// never waited for, and the operation that took it may end on another thread than the one
// that began it, so it is an atomic claim rather than a mutex. The claim frees it when it goes.
#include <atomic>
#include <optional>
#include <utility>

namespace zuno::core::update {

class CheckLock;

class CheckClaim {
  public:
    CheckClaim(CheckClaim&& other) noexcept : lock_(std::exchange(other.lock_, nullptr)) {}
    CheckClaim& operator=(CheckClaim&&) = delete;
    CheckClaim(const CheckClaim&) = delete;
    CheckClaim& operator=(const CheckClaim&) = delete;
    ~CheckClaim();

  private:
    friend class CheckLock;
    explicit CheckClaim(CheckLock* lock) : lock_(lock) {}
    CheckLock* lock_;
};

class CheckLock {
  public:
    // The claim, or nothing when another operation holds the lock.
    std::optional<CheckClaim> try_claim() {
        bool expected = false;
        if (!held_.compare_exchange_strong(expected, true, std::memory_order_acquire)) {
            return std::nullopt;
        }
        return CheckClaim(this);
    }
    bool held() const { return held_.load(std::memory_order_acquire); }

  private:
    friend class CheckClaim;
    std::atomic<bool> held_{false};
};

inline CheckClaim::~CheckClaim() {
    if (lock_ != nullptr) {
        lock_->held_.store(false, std::memory_order_release);
    }
}

}  // namespace zuno::core::update
