#pragma once
// The hand-over between the worker's loop and its step thread: one step at a time, its answer,
// and its stop request. The loop starts a step only once the one before has returned, so at
// most one lookup of the worker runs; closing the channel stops the running step and wakes
// both sides for good.
#include <condition_variable>
#include <mutex>
#include <optional>
#include <stop_token>

#include "zuno/core/enrich/enrich_host.hpp"
#include "zuno/core/runtime/clock.hpp"

namespace zuno::core::enrich {

class StepChannel {
  public:
    struct Job {
        EnrichFeature feature = EnrichFeature::Matching;
        SkipSet skipped;
        std::stop_token stop;
    };

    // Loop side. True while a step (perhaps an abandoned one) has not returned.
    bool busy() const;
    // Waits until no step runs; false when the channel was closed first.
    bool wait_idle();
    // Hands the step thread a job with a fresh stop source; false when closed.
    bool start(EnrichFeature feature, SkipSet skipped);
    // The answer once there is one; nothing when `deadline` on `clock` came first or the channel
    // was closed. An answer that is there wins over a deadline that has passed.
    std::optional<StepOutcome> wait_answer(const runtime::Clock& clock,
                                           runtime::Clock::TimePoint deadline);
    // Asks the running step to stop; its answer will be dropped.
    void abandon();
    // Stops the running step and ends every wait, now and later.
    void close();

    // Step side: the next job, or nothing once closed.
    std::optional<Job> take_job();
    void answer(StepOutcome outcome);

  private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<Job> job_;
    std::optional<StepOutcome> answer_;
    std::stop_source source_;
    bool busy_ = false;
    bool abandoned_ = false;
    bool closed_ = false;
};

}  // namespace zuno::core::enrich
