#pragma once
// One call run on the main thread and waited for: at once when the caller is the main thread,
// else posted and awaited. When the loop has stopped, or drops the task without running it,
// the caller gets `loop_ended` and never blocks for ever.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "zuno/core/runtime/main_thread.hpp"

namespace zuno::core::runtime {

template <class R>
R call_on_main(MainThread& main, std::function<R()> call, R loop_ended) {
    if (main.is_main_thread()) {
        return call();
    }
    struct Pending {
        std::mutex mutex;
        std::condition_variable answered;
        std::optional<R> value;
        void answer(R v) {
            const std::lock_guard lock(mutex);
            if (!value) {
                value.emplace(std::move(v));
            }
            answered.notify_all();
        }
    };
    // The last copy of the task answers with the loop's end unless the call answered first.
    struct Dropped {
        std::shared_ptr<Pending> pending;
        R fallback;
        Dropped(std::shared_ptr<Pending> p, R f) : pending(std::move(p)), fallback(std::move(f)) {}
        Dropped(const Dropped&) = delete;
        Dropped& operator=(const Dropped&) = delete;
        ~Dropped() { pending->answer(std::move(fallback)); }
    };
    auto pending = std::make_shared<Pending>();
    auto dropped = std::make_shared<Dropped>(pending, loop_ended);
    const bool queued = main.run_on_main(
        [pending, dropped, call = std::move(call)]() mutable { pending->answer(call()); });
    dropped.reset();
    if (!queued) {
        return loop_ended;
    }
    std::unique_lock lock(pending->mutex);
    pending->answered.wait(lock, [&] { return pending->value.has_value(); });
    return std::move(*pending->value);
}

}  // namespace zuno::core::runtime
