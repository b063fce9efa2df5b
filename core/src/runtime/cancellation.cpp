/*
 * Lets a source cancel once and tell everyone who holds its token, by a flag, a timed wait or a
 * callback. All of them share one state under one mutex, and callbacks run with that mutex
 * released, so they may use the token themselves.
 */
#include "zuno/core/runtime/cancellation.hpp"

#include <vector>

namespace zuno::core::runtime {

// Does not wait: a callback that cancel() has already taken out of the map may still run after
// this returns.
void CancellationRegistration::reset() {
    if (auto state = state_.lock()) {
        std::lock_guard lock(state->mutex);
        state->callbacks.erase(id_);
    }
    state_.reset();
}

bool CancellationToken::is_cancelled() const {
    std::lock_guard lock(state_->mutex);
    return state_->cancelled;
}

bool CancellationToken::wait_for(std::chrono::steady_clock::duration timeout) const {
    std::unique_lock lock(state_->mutex);
    return state_->changed.wait_for(lock, timeout, [&] { return state_->cancelled; });
}

CancellationRegistration CancellationToken::on_cancel(std::function<void()> callback) const {
    std::unique_lock lock(state_->mutex);
    // When already cancelled, the callback runs at once on the calling thread and there is nothing
    // to unregister.
    if (state_->cancelled) {
        lock.unlock();
        callback();
        return {};
    }
    auto id = state_->next_callback++;
    state_->callbacks.emplace(id, std::move(callback));
    return CancellationRegistration(state_, id);
}

void CancellationSource::cancel() {
    auto& state = *token_.state_;
    std::vector<std::function<void()>> callbacks;
    {
        std::lock_guard lock(state.mutex);
        // A second call returns immediately, even if the first is still running callbacks.
        if (state.cancelled) {
            return;
        }
        state.cancelled = true;
        for (auto& [id, callback] : state.callbacks) {
            callbacks.push_back(std::move(callback));
        }
        state.callbacks.clear();
    }
    state.changed.notify_all();
    for (auto& callback : callbacks) {
        callback();
    }
}

}  // namespace zuno::core::runtime
