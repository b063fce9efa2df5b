#include "zuno/core/enrich/enrich_worker.hpp"

#include <sys/resource.h>
#include <unistd.h>

#include <limits>
#include <string>
#include <thread>
#include <variant>

#include "zuno/core/enrich/enrich_gate.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/domain/thread_name.hpp"

namespace zuno::core::enrich {
namespace {

using TimePoint = runtime::Clock::TimePoint;

// The nice value of both worker threads: lookups give way to playback and the screens.
constexpr int kWorkerNice = 10;

void lower_thread_priority() {
    // A failure leaves the thread at the process's priority; nothing else depends on it.
    (void)::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), kWorkerNice);
}

void bump(std::uint32_t& counter) {
    if (counter < std::numeric_limits<std::uint32_t>::max()) {
        ++counter;
    }
}

std::size_t index_of(EnrichFeature feature) {
    return static_cast<std::size_t>(feature);
}

// What the loop does after a turn.
struct TurnEnd {
    bool abandoned = false;  // go to the gate at once
    EnrichWait wait = EnrichWait::Idle;
    std::chrono::milliseconds span{0};
};

class Loop {
  public:
    explicit Loop(EnrichShared& shared)
        : s_(shared), host_(*shared.host), clock_(*shared.clock), wake_(host_.wake_signal()) {}

    void run() {
        wait(EnrichWait::StartDelay, s_.timings.start_delay);
        bool was_open = false;
        while (!stopped()) {
            if (gate() != EnrichGate::Open) {
                was_open = false;
                wait(EnrichWait::ClosedGate, s_.timings.closed_wait);
                continue;
            }
            if (!was_open) {
                was_open = true;
                const std::lock_guard lock(s_.lock);
                empty_skip_sets();
            }
            if (auto rest_end = rest_left()) {
                wait_until(EnrichWait::Rest, *rest_end);
                continue;
            }
            const auto end = turn();
            if (!end.abandoned) {
                wait(end.wait, end.span);
            }
        }
    }

  private:
    bool stopped() const { return s_.stop_requested.load(); }
    EnrichGate gate() const { return enrich_gate(host_.online_settings(), host_.is_playing()); }

    // Every wait is a race between its timer and the wake-up notice.
    void wait(EnrichWait kind, std::chrono::milliseconds span) {
        wait_until(kind, clock_.now() + span);
    }
    void wait_until(EnrichWait kind, TimePoint deadline) {
        if (s_.observer) {
            s_.observer(kind, deadline);
        }
        if (!stopped()) {
            wake_.wait(deadline);
        }
    }

    // Under the lock.
    void empty_skip_sets() {
        for (auto& tally : s_.tallies) {
            tally.skipped.clear();
        }
    }

    // The end of a rest still to come; a rest that has passed is cleared here, with the failure
    // count and the skip sets.
    std::optional<TimePoint> rest_left() {
        const std::lock_guard lock(s_.lock);
        if (!s_.resting_until) {
            return std::nullopt;
        }
        if (*s_.resting_until > clock_.now()) {
            return s_.resting_until;
        }
        s_.resting_until.reset();
        s_.failures_in_a_row = 0;
        empty_skip_sets();
        return std::nullopt;
    }

    TurnEnd turn() {
        std::uint32_t start = 0;
        {
            const std::lock_guard lock(s_.lock);
            start = static_cast<std::uint32_t>(s_.turn_start);
        }
        for (std::uint32_t i = 0; i < 4; ++i) {
            const auto feature = static_cast<EnrichFeature>((start + i) % 4);
            if (!feature_allowed(host_.online_settings(), feature)) {
                continue;
            }
            SkipSet skipped;
            {
                const std::lock_guard lock(s_.lock);
                skipped = s_.tallies[index_of(feature)].skipped;
                s_.current = feature;
            }
            auto answer = race_step(feature, std::move(skipped));
            {
                const std::lock_guard lock(s_.lock);
                s_.current.reset();
            }
            if (!answer) {
                return TurnEnd{.abandoned = true};
            }
            if (std::holds_alternative<mb_match::StepNothingToDo>(*answer)) {
                continue;
            }
            return handle(feature, std::move(*answer));
        }
        return TurnEnd{.wait = EnrichWait::Idle, .span = s_.timings.idle_wait};
    }

    // The step's answer, or nothing when the gate closed (or the worker stopped) first; the
    // abandoned step is asked to stop and its answer dropped.
    std::optional<StepOutcome> race_step(EnrichFeature feature, SkipSet skipped) {
        if (s_.steps.busy()) {
            if (s_.observer) {
                s_.observer(EnrichWait::AbandonedStep, clock_.now());
            }
            if (!s_.steps.wait_idle()) {
                return std::nullopt;
            }
        }
        if (!s_.steps.start(feature, std::move(skipped))) {
            return std::nullopt;
        }
        auto tick = clock_.now() + s_.timings.gate_poll_interval;
        for (;;) {
            if (s_.observer) {
                s_.observer(EnrichWait::GatePoll, tick);
            }
            if (auto answer = s_.steps.wait_answer(clock_, tick)) {
                return answer;
            }
            if (stopped() || gate() != EnrichGate::Open) {
                s_.steps.abandon();
                return std::nullopt;
            }
            tick += s_.timings.gate_poll_interval;
        }
    }

    TurnEnd handle(EnrichFeature feature, StepOutcome answer) {
        const auto next_turn = static_cast<std::uint64_t>(index_of(feature)) + 1;
        if (const auto* looked = std::get_if<mb_match::StepLooked>(&answer)) {
            const std::lock_guard lock(s_.lock);
            auto& tally = s_.tallies[index_of(feature)];
            bump(looked->found ? tally.found : tally.nothing);
            s_.failures_in_a_row = 0;
            s_.turn_start = next_turn;
            return TurnEnd{.wait = EnrichWait::Pause, .span = s_.timings.pause_after_lookup};
        }
        if (auto* failed = std::get_if<mb_match::StepFailed>(&answer)) {
            domain::log::debug(kEnrichLogTarget, "A background lookup failed",
                               {{"code", std::string(failed->error.code())}});
            bool rest_started = false;
            {
                const std::lock_guard lock(s_.lock);
                auto& tally = s_.tallies[index_of(feature)];
                s_.turn_start = next_turn;
                bump(s_.failures_in_a_row);
                bump(tally.failed);
                if (failed->subject) {
                    tally.skipped.insert(*failed->subject);
                }
                if (s_.failures_in_a_row >= kFailureLimit) {
                    s_.resting_until = clock_.now() + s_.timings.rest_time;
                    rest_started = true;
                }
            }
            if (rest_started) {
                domain::log::info(kEnrichLogTarget,
                                  "Background lookups are resting after repeated failures");
            }
            return TurnEnd{.wait = EnrichWait::Pause, .span = s_.timings.pause_after_lookup};
        }
        if (std::holds_alternative<mb_match::StepRateLimited>(answer)) {
            return TurnEnd{.wait = EnrichWait::RateLimited, .span = s_.timings.rate_limited_pause};
        }
        return TurnEnd{.wait = EnrichWait::SwitchedOff, .span = s_.timings.closed_wait};
    }

    EnrichShared& s_;
    EnrichHost& host_;
    const runtime::Clock& clock_;
    runtime::WakeSignal& wake_;
};

void step_thread(const std::shared_ptr<EnrichShared>& shared) {
    while (auto job = shared->steps.take_job()) {
        auto outcome =
            shared->host->run_step(job->feature, std::move(job->skipped), std::move(job->stop));
        shared->steps.answer(std::move(outcome));
    }
}

// Runs `body` as one of the worker's threads, counted while it runs.
template <class Body>
void start_thread(std::shared_ptr<EnrichShared> shared, const char* name, Body body) {
    {
        const std::lock_guard lock(shared->threads_mutex);
        ++shared->threads_running;
    }
    std::thread([shared = std::move(shared), name, body] {
        domain::set_current_thread_name(name);
        lower_thread_priority();
        body(shared);
        {
            const std::lock_guard lock(shared->threads_mutex);
            --shared->threads_running;
        }
        shared->threads_changed.notify_all();
    }).detach();
}

}  // namespace

void enrich_worker(const std::shared_ptr<EnrichShared>& shared) {
    Loop(*shared).run();
    shared->steps.close();
}

void spawn_enrich_task(std::shared_ptr<EnrichShared> shared) {
    start_thread(shared, "zuno-enrich-step", &step_thread);
    start_thread(std::move(shared), "zuno-enrich", &enrich_worker);
}

void stop_enrich_worker(EnrichShared& shared) {
    shared.stop_requested.store(true);
    shared.host->wake_signal().notify_one();
    shared.steps.close();
}

bool wait_enrich_worker_ended(EnrichShared& shared, std::chrono::milliseconds limit) {
    std::unique_lock lock(shared.threads_mutex);
    return shared.threads_changed.wait_for(lock, limit,
                                           [&] { return shared.threads_running == 0; });
}

}  // namespace zuno::core::enrich
