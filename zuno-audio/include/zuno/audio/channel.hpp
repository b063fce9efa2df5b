#pragma once
// Unbounded channels between audio threads. Senders and receivers are counted: a send fails
// once every receiver is gone (closed) and a receive fails once the queue is empty and every
// sender is gone (disconnected). Receivers can be cloned; each message goes to one of them.
// `Selector` waits on two channels at once and alternates between them when both are ready.
// Both tell whether a receiver is blocked in a wait, for tests that must know it before they
// send.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace zuno::audio {

enum class RecvError { Empty, Timeout, Disconnected };

namespace channel_detail {

// Wakes one waiting selector; shared by the channels it listens on.
struct Waker {
    std::mutex mutex;
    std::condition_variable cv;
    bool woken = false;
    std::size_t waiting = 0;  // selectors blocked on it

    void wake() {
        {
            std::lock_guard lock(mutex);
            woken = true;
        }
        cv.notify_all();
    }
};

template <class T>
struct Core {
    std::mutex mutex;
    std::condition_variable cv;
    std::deque<T> queue;
    std::size_t senders = 0;
    std::size_t receivers = 0;
    std::size_t waiting = 0;  // receivers blocked in a receive
    std::vector<std::shared_ptr<Waker>> wakers;

    // Called with `mutex` held.
    void notify_locked() {
        for (auto& w : wakers) {
            w->wake();
        }
    }
};

}  // namespace channel_detail

template <class T>
class Receiver;
template <class T>
class WeakSender;

template <class T>
class Sender {
  public:
    Sender() = default;
    Sender(const Sender& other) : core_(other.core_) { attach(); }
    Sender(Sender&& other) noexcept : core_(std::move(other.core_)) {}
    Sender& operator=(Sender other) noexcept {
        std::swap(core_, other.core_);
        return *this;
    }
    ~Sender() { reset(); }

    // Queues the value; gives it back when every receiver is gone.
    std::expected<void, T> send(T value) const {
        if (!core_) {
            return std::unexpected(std::move(value));
        }
        {
            std::lock_guard lock(core_->mutex);
            if (core_->receivers == 0) {
                return std::unexpected(std::move(value));
            }
            core_->queue.push_back(std::move(value));
            core_->notify_locked();
        }
        core_->cv.notify_one();
        return {};
    }

    bool is_closed() const {
        if (!core_) {
            return true;
        }
        std::lock_guard lock(core_->mutex);
        return core_->receivers == 0;
    }

    // Receivers blocked in `recv` or `recv_until` with nothing queued: every message sent so
    // far has been taken.
    std::size_t waiting_receivers() const {
        if (!core_) {
            return 0;
        }
        std::lock_guard lock(core_->mutex);
        return core_->queue.empty() ? core_->waiting : 0;
    }

    explicit operator bool() const { return core_ != nullptr; }

    // Drops this sending end now.
    void reset() {
        if (!core_) {
            return;
        }
        {
            std::lock_guard lock(core_->mutex);
            if (--core_->senders == 0) {
                core_->notify_locked();
            }
        }
        core_->cv.notify_all();
        core_.reset();
    }

  private:
    template <class U>
    friend std::pair<Sender<U>, Receiver<U>> make_channel();
    friend class WeakSender<T>;
    explicit Sender(std::shared_ptr<channel_detail::Core<T>> core) : core_(std::move(core)) {
        attach();
    }
    void attach() {
        if (core_) {
            std::lock_guard lock(core_->mutex);
            ++core_->senders;
        }
    }

    std::shared_ptr<channel_detail::Core<T>> core_;
};

template <class T>
class Receiver {
  public:
    using Clock = std::chrono::steady_clock;

    Receiver() = default;
    Receiver(const Receiver& other) : core_(other.core_) { attach(); }
    Receiver(Receiver&& other) noexcept : core_(std::move(other.core_)) {}
    Receiver& operator=(Receiver other) noexcept {
        std::swap(core_, other.core_);
        return *this;
    }
    ~Receiver() { reset(); }

    // A second receiving end of the same channel.
    Receiver clone() const { return Receiver(*this); }

    std::expected<T, RecvError> try_recv() const {
        if (!core_) {
            return std::unexpected(RecvError::Disconnected);
        }
        std::lock_guard lock(core_->mutex);
        return take_locked();
    }

    // Blocks until a message arrives or every sender is gone.
    std::expected<T, RecvError> recv() const {
        if (!core_) {
            return std::unexpected(RecvError::Disconnected);
        }
        std::unique_lock lock(core_->mutex);
        ++core_->waiting;
        core_->cv.wait(lock, [&] { return !core_->queue.empty() || core_->senders == 0; });
        --core_->waiting;
        return take_locked();
    }

    std::expected<T, RecvError> recv_until(Clock::time_point deadline) const {
        if (!core_) {
            return std::unexpected(RecvError::Disconnected);
        }
        std::unique_lock lock(core_->mutex);
        ++core_->waiting;
        const bool ready = core_->cv.wait_until(
            lock, deadline, [&] { return !core_->queue.empty() || core_->senders == 0; });
        --core_->waiting;
        if (!ready) {
            return std::unexpected(RecvError::Timeout);
        }
        return take_locked();
    }

    template <class Rep, class Period>
    std::expected<T, RecvError> recv_for(std::chrono::duration<Rep, Period> timeout) const {
        return recv_until(Clock::now() + timeout);
    }

    // Every sender is gone (messages may still be queued).
    bool is_disconnected() const {
        if (!core_) {
            return true;
        }
        std::lock_guard lock(core_->mutex);
        return core_->senders == 0;
    }

    explicit operator bool() const { return core_ != nullptr; }

    void reset() {
        if (!core_) {
            return;
        }
        {
            std::lock_guard lock(core_->mutex);
            --core_->receivers;
            if (core_->receivers == 0) {
                // Nobody will read them: release the queued values now.
                core_->queue.clear();
            }
        }
        core_.reset();
    }

  private:
    template <class U>
    friend std::pair<Sender<U>, Receiver<U>> make_channel();
    template <class A, class B>
    friend class Selector;

    explicit Receiver(std::shared_ptr<channel_detail::Core<T>> core) : core_(std::move(core)) {
        attach();
    }
    void attach() {
        if (core_) {
            std::lock_guard lock(core_->mutex);
            ++core_->receivers;
        }
    }
    // With the core's mutex held.
    std::expected<T, RecvError> take_locked() const {
        if (!core_->queue.empty()) {
            std::expected<T, RecvError> value(std::in_place, std::move(core_->queue.front()));
            core_->queue.pop_front();
            return value;
        }
        return std::unexpected(core_->senders == 0 ? RecvError::Disconnected : RecvError::Empty);
    }

    std::shared_ptr<channel_detail::Core<T>> core_;
};

// A sending end that does not keep the channel open: receivers see it disconnected once every
// Sender is gone, and a send then fails. For a thread that reports into a channel whose
// lifetime others decide.
template <class T>
class WeakSender {
  public:
    WeakSender() = default;
    explicit WeakSender(const Sender<T>& sender) : core_(sender.core_) {}

    std::expected<void, T> send(T value) const {
        auto core = core_.lock();
        if (!core) {
            return std::unexpected(std::move(value));
        }
        {
            std::lock_guard lock(core->mutex);
            if (core->receivers == 0 || core->senders == 0) {
                return std::unexpected(std::move(value));
            }
            core->queue.push_back(std::move(value));
            core->notify_locked();
        }
        core->cv.notify_one();
        return {};
    }

  private:
    std::weak_ptr<channel_detail::Core<T>> core_;
};

template <class T>
std::pair<Sender<T>, Receiver<T>> make_channel() {
    auto core = std::make_shared<channel_detail::Core<T>>();
    Sender<T> sender(core);
    Receiver<T> receiver(core);
    return {std::move(sender), std::move(receiver)};
}

// The result of a select: which side answered (0 or 1) and what it gave — a message, or
// Disconnected when that side is empty and has no senders left.
template <class A, class B>
using Selected = std::variant<std::expected<A, RecvError>, std::expected<B, RecvError>>;

template <class A, class B>
class Selector {
  public:
    Selector(const Receiver<A>& first, const Receiver<B>& second)
        : first_(first), second_(second), waker_(std::make_shared<channel_detail::Waker>()) {
        enlist(first_.core_);
        enlist(second_.core_);
    }
    ~Selector() {
        delist(first_.core_);
        delist(second_.core_);
    }
    Selector(const Selector&) = delete;
    Selector& operator=(const Selector&) = delete;

    Selected<A, B> wait() { return *wait_until(std::chrono::steady_clock::time_point::max()); }

    // Nothing when the deadline passes first.
    std::optional<Selected<A, B>> wait_until(std::chrono::steady_clock::time_point deadline) {
        for (;;) {
            {
                std::lock_guard lock(waker_->mutex);
                waker_->woken = false;
            }
            if (auto ready = poll()) {
                return ready;
            }
            std::unique_lock lock(waker_->mutex);
            ++waker_->waiting;
            bool woken = true;
            if (deadline == std::chrono::steady_clock::time_point::max()) {
                waker_->cv.wait(lock, [&] { return waker_->woken; });
            } else {
                woken = waker_->cv.wait_until(lock, deadline, [&] { return waker_->woken; });
            }
            --waker_->waiting;
            if (!woken) {
                lock.unlock();
                return poll();
            }
        }
    }

    // Whether a `wait` or `wait_until` is blocked now and nothing has woken it yet.
    bool waiting() const {
        std::lock_guard lock(waker_->mutex);
        return waker_->waiting > 0 && !waker_->woken;
    }

    // One look at both sides, starting with the side that did not answer last time.
    std::optional<Selected<A, B>> poll() {
        const bool second_first = prefer_second_;
        for (int i = 0; i < 2; ++i) {
            const bool take_second = (i == 0) == second_first;
            if (take_second) {
                auto got = second_.try_recv();
                if (got || got.error() == RecvError::Disconnected) {
                    prefer_second_ = false;
                    return Selected<A, B>(std::in_place_index<1>, std::move(got));
                }
            } else {
                auto got = first_.try_recv();
                if (got || got.error() == RecvError::Disconnected) {
                    prefer_second_ = true;
                    return Selected<A, B>(std::in_place_index<0>, std::move(got));
                }
            }
        }
        return std::nullopt;
    }

  private:
    template <class T>
    void enlist(const std::shared_ptr<channel_detail::Core<T>>& core) {
        if (core) {
            std::lock_guard lock(core->mutex);
            core->wakers.push_back(waker_);
        }
    }
    template <class T>
    void delist(const std::shared_ptr<channel_detail::Core<T>>& core) {
        if (core) {
            std::lock_guard lock(core->mutex);
            std::erase(core->wakers, waker_);
        }
    }

    const Receiver<A>& first_;
    const Receiver<B>& second_;
    std::shared_ptr<channel_detail::Waker> waker_;
    bool prefer_second_ = false;
};

}  // namespace zuno::audio
