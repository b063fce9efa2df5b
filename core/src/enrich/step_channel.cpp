#include "zuno/core/enrich/step_channel.hpp"

#include <algorithm>
#include <chrono>
#include <utility>

namespace zuno::core::enrich {
namespace {

// The clock may be a test clock: the wait naps on real time and reads the clock between naps.
constexpr auto kAnswerNap = std::chrono::milliseconds(10);

}  // namespace

bool StepChannel::busy() const {
    const std::lock_guard lock(mutex_);
    return busy_;
}

bool StepChannel::wait_idle() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !busy_ || closed_; });
    return !closed_;
}

bool StepChannel::start(EnrichFeature feature, SkipSet skipped) {
    {
        const std::lock_guard lock(mutex_);
        if (closed_ || busy_) {
            return false;
        }
        source_ = std::stop_source();
        job_ = Job{feature, std::move(skipped), source_.get_token()};
        answer_.reset();
        busy_ = true;
        abandoned_ = false;
    }
    changed_.notify_all();
    return true;
}

std::optional<StepOutcome> StepChannel::wait_answer(const runtime::Clock& clock,
                                                    runtime::Clock::TimePoint deadline) {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (answer_) {
            return std::exchange(answer_, std::nullopt);
        }
        const auto now = clock.now();
        if (closed_ || now >= deadline) {
            return std::nullopt;
        }
        changed_.wait_for(
            lock, std::min<runtime::Clock::TimePoint::duration>(deadline - now, kAnswerNap));
    }
}

void StepChannel::abandon() {
    const std::lock_guard lock(mutex_);
    abandoned_ = true;
    source_.request_stop();
}

void StepChannel::close() {
    {
        const std::lock_guard lock(mutex_);
        closed_ = true;
        abandoned_ = true;
        source_.request_stop();
    }
    changed_.notify_all();
}

std::optional<StepChannel::Job> StepChannel::take_job() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return job_.has_value() || closed_; });
    if (closed_) {
        return std::nullopt;
    }
    return std::exchange(job_, std::nullopt);
}

void StepChannel::answer(StepOutcome outcome) {
    {
        const std::lock_guard lock(mutex_);
        busy_ = false;
        if (!abandoned_) {
            answer_ = std::move(outcome);
        }
    }
    changed_.notify_all();
}

}  // namespace zuno::core::enrich
