#pragma once
// The shared step of the theme commands: a command's file work runs as one task on the blocking
// pool. A task that does not finish (it threw, or the pool had stopped) fails the command with
// the command's own code, "The theme task failed", severity high, no context, and the failure
// attached as the error's source. Two forms of the one rule: a wait, for a command whose body
// may block its worker, and a post with a completion, for work that starts from a callback.
#include <exception>
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "zuno/core/runtime/blocking_pool.hpp"
#include "zuno/domain/app_error.hpp"

namespace zuno::core::ipc {

// `code` must outlive the error (a literal): an AppError keeps its code as a view.
domain::AppError theme_task_failed(std::string_view code, std::string cause);

// The text of the failure being handled, inside a catch block.
std::string current_failure_text();

// Runs `work` (returning std::expected<T, domain::AppError>) on the pool and waits for it.
template <class Work>
std::invoke_result_t<Work> run_theme_task(runtime::BlockingPool& pool, std::string_view code,
                                          Work work) {
    auto task = pool.spawn(std::move(work));
    try {
        return task.join();
    } catch (...) {
        return std::unexpected(theme_task_failed(code, current_failure_text()));
    }
}

// Posts `work` to the pool; `completion` gets its result, or the task failure, on the pool's
// thread (or at once, on the caller's, when the pool takes no more work).
template <class Work>
void post_theme_task(runtime::BlockingPool& pool, std::string_view code, Work work,
                     std::function<void(std::invoke_result_t<Work>)> completion) {
    using Result = std::invoke_result_t<Work>;
    auto done = std::make_shared<std::function<void(Result)>>(std::move(completion));
    const bool posted = pool.post([code, done, work = std::move(work)]() mutable {
        Result result = [&]() -> Result {
            try {
                return work();
            } catch (...) {
                return std::unexpected(theme_task_failed(code, current_failure_text()));
            }
        }();
        (*done)(std::move(result));
    });
    if (!posted)
        (*done)(std::unexpected(theme_task_failed(code, "the blocking pool takes no more work")));
}

}  // namespace zuno::core::ipc
