#pragma once
// Cancellation tokens: a source cancels once; every token copied from it sees the cancellation,
// can wait for it with a time limit, and can run callbacks when it happens.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace zuno::core::runtime {

namespace detail {
struct CancellationState {
    std::mutex mutex;
    std::condition_variable changed;
    bool cancelled = false;
    std::uint64_t next_callback = 0;
    std::map<std::uint64_t, std::function<void()>> callbacks;
};
}  // namespace detail

class CancellationToken;

// Removes its callback when destroyed, so a callback never outlives what it captures.
class CancellationRegistration {
  public:
    CancellationRegistration() = default;
    CancellationRegistration(std::weak_ptr<detail::CancellationState> state, std::uint64_t id)
        : state_(std::move(state)), id_(id) {}
    CancellationRegistration(CancellationRegistration&& other) noexcept { swap(other); }
    CancellationRegistration& operator=(CancellationRegistration&& other) noexcept {
        reset();
        swap(other);
        return *this;
    }
    CancellationRegistration(const CancellationRegistration&) = delete;
    CancellationRegistration& operator=(const CancellationRegistration&) = delete;
    ~CancellationRegistration() { reset(); }

    void reset();

  private:
    void swap(CancellationRegistration& other) noexcept {
        std::swap(state_, other.state_);
        std::swap(id_, other.id_);
    }
    std::weak_ptr<detail::CancellationState> state_;
    std::uint64_t id_ = 0;
};

class CancellationToken {
  public:
    CancellationToken() : state_(std::make_shared<detail::CancellationState>()) {}

    bool is_cancelled() const;
    // Waits until cancelled or `timeout` passed; true when cancelled.
    bool wait_for(std::chrono::steady_clock::duration timeout) const;
    // Runs `callback` once on cancellation, on the cancelling thread; at once when the token
    // is already cancelled.
    [[nodiscard]] CancellationRegistration on_cancel(std::function<void()> callback) const;

  private:
    friend class CancellationSource;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> state)
        : state_(std::move(state)) {}
    std::shared_ptr<detail::CancellationState> state_;
};

class CancellationSource {
  public:
    CancellationSource() = default;
    CancellationToken token() const { return token_; }
    // Cancels once; later calls do nothing.
    void cancel();
    bool is_cancelled() const { return token_.is_cancelled(); }

  private:
    CancellationToken token_;
};

}  // namespace zuno::core::runtime
