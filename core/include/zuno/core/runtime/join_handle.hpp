#pragma once
// The handle of a spawned task. Dropping it detaches the task; joining waits with a time limit,
// so a shutdown step can give up on work that runs over and move on.
#include <chrono>
#include <expected>
#include <functional>
#include <future>
#include <memory>
#include <type_traits>
#include <utility>

namespace zuno::core::runtime {

struct JoinTimedOut {};

template <class T>
class JoinHandle {
  public:
    JoinHandle() = default;
    explicit JoinHandle(std::future<T> future) : future_(std::move(future)) {}

    bool valid() const { return future_.valid(); }

    // The task's result, or JoinTimedOut when it has not finished within `timeout`; the handle
    // stays joinable after a time-out.
    std::expected<T, JoinTimedOut> join_for(std::chrono::steady_clock::duration timeout) {
        if (future_.wait_for(timeout) != std::future_status::ready) {
            return std::unexpected(JoinTimedOut{});
        }
        if constexpr (std::is_void_v<T>) {
            future_.get();
            return {};
        } else {
            return future_.get();
        }
    }

    T join() { return future_.get(); }

  private:
    std::future<T> future_;
};

// Wraps `task` so its result can be joined, and hands the wrapper to `post` (a pool's queue).
template <class Post, class F>
auto spawn_through(Post&& post, F task) -> JoinHandle<std::invoke_result_t<F>> {
    using R = std::invoke_result_t<F>;
    auto packaged = std::make_shared<std::packaged_task<R()>>(std::move(task));
    auto future = packaged->get_future();
    std::forward<Post>(post)(std::function<void()>([packaged] { (*packaged)(); }));
    return JoinHandle<R>(std::move(future));
}

}  // namespace zuno::core::runtime
