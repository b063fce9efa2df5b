#pragma once
// An engine report sink for tests that run the engine thread: records the reports and lets
// the test wait, with a limit, for one of a kind or for a published state it expects.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "zuno/audio/engine.hpp"

namespace zuno::testing {

class WaitingEngineEvents : public audio::EngineEventSink {
  public:
    void handle_engine_event(const audio::EngineEvent& event) override {
        std::lock_guard lock(mutex_);
        events_.push_back(event);
        cv_.notify_all();
    }

    // The first report of kind T, waiting up to `limit` for it.
    template <class T>
    std::optional<T> wait_for(std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        std::unique_lock lock(mutex_);
        std::optional<T> found;
        cv_.wait_for(lock, limit, [&] {
            for (const auto& e : events_) {
                if (auto* t = std::get_if<T>(&e)) {
                    found = *t;
                    return true;
                }
            }
            return false;
        });
        return found;
    }

    // Waits for a StateChanged report, made after the previous successful wait, whose state
    // satisfies `wanted`.
    bool wait_until(const std::function<bool(const audio::EngineState&)>& wanted,
                    std::chrono::milliseconds limit = std::chrono::seconds(8)) {
        std::unique_lock lock(mutex_);
        return cv_.wait_for(lock, limit, [&] {
            for (; seen_ < events_.size(); ++seen_) {
                const auto* changed =
                    std::get_if<audio::engine_events::StateChanged>(&events_[seen_]);
                if (changed && wanted(changed->state)) {
                    ++seen_;
                    return true;
                }
            }
            return false;
        });
    }

    template <class T>
    std::size_t count() const {
        std::lock_guard lock(mutex_);
        std::size_t n = 0;
        for (const auto& e : events_) {
            n += std::holds_alternative<T>(e) ? 1 : 0;
        }
        return n;
    }

    std::vector<audio::EngineEvent> events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }

  private:
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<audio::EngineEvent> events_;
    std::size_t seen_ = 0;
};

}  // namespace zuno::testing
