#pragma once
// The worker's loop on its two threads against the scripted host and a clock that moves only
// when the test moves it. Every wait the loop is about to make is recorded with its deadline,
// so a test lines its steps up with the loop's instead of sleeping.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "enrich/scripted_enrich_host.hpp"
#include "helpers/manual_clock.hpp"
#include "zuno/core/enrich/enrich_worker.hpp"

namespace zuno::core::enrich::testing {

using namespace std::chrono_literals;
using std::chrono::milliseconds;

struct SeenWait {
    EnrichWait wait;
    milliseconds deadline;
};

class EnrichLoopRig : public ::testing::Test {
  protected:
    EnrichLoopRig() {
        shared = std::make_shared<EnrichShared>(
            host, clock, EnrichTimings{},
            [this](EnrichWait wait, runtime::Clock::TimePoint deadline) {
                const std::lock_guard lock(mutex_);
                waits_.push_back(
                    {wait, std::chrono::duration_cast<milliseconds>(deadline.time_since_epoch())});
                changed_.notify_all();
            });
    }
    ~EnrichLoopRig() override {
        stop_enrich_worker(*shared);
        for (int i = 0; i < 4; ++i) {
            host->release();
        }
        EXPECT_TRUE(wait_enrich_worker_ended(*shared, 20s)) << "both threads return";
    }

    // Starts the worker, with the wake the services stage stores before it by default.
    void start(bool stored_wake = true) {
        if (stored_wake) {
            host->wake_signal().notify_one();
        }
        spawn_enrich_task(shared);
    }

    // The deadline of the `nth` (from 1) wait of that kind, once the loop is about to make it.
    milliseconds wait_for(EnrichWait wait, std::size_t nth = 1) {
        std::unique_lock lock(mutex_);
        milliseconds deadline{-1};
        const bool seen = changed_.wait_for(lock, 20s, [&] {
            std::size_t n = 0;
            for (const auto& seen_wait : waits_) {
                if (seen_wait.wait == wait && ++n == nth) {
                    deadline = seen_wait.deadline;
                    return true;
                }
            }
            return false;
        });
        EXPECT_TRUE(seen) << "wait " << static_cast<int>(wait) << " #" << nth;
        return deadline;
    }
    std::size_t count(EnrichWait wait) const {
        const std::lock_guard lock(mutex_);
        std::size_t n = 0;
        for (const auto& seen_wait : waits_) {
            n += seen_wait.wait == wait ? 1 : 0;
        }
        return n;
    }
    // The waits other than the gate polls, in order.
    std::vector<EnrichWait> waits() const {
        const std::lock_guard lock(mutex_);
        std::vector<EnrichWait> out;
        for (const auto& seen_wait : waits_) {
            if (seen_wait.wait != EnrichWait::GatePoll) {
                out.push_back(seen_wait.wait);
            }
        }
        return out;
    }
    FeatureTally tally(EnrichFeature feature) const {
        const std::lock_guard lock(shared->lock);
        return shared->tallies[static_cast<std::size_t>(feature)];
    }
    std::optional<milliseconds> resting_until() const {
        const std::lock_guard lock(shared->lock);
        if (!shared->resting_until) {
            return std::nullopt;
        }
        return std::chrono::duration_cast<milliseconds>(shared->resting_until->time_since_epoch());
    }
    // Only `feature` has its switch on.
    void only(EnrichFeature feature) {
        host->set([&](domain::OnlineSettings& s) {
            s.tag_matching = feature == EnrichFeature::Matching;
            s.artist_info = feature == EnrichFeature::ArtistInfo;
            s.covers = feature == EnrichFeature::Covers;
            s.lyrics = feature == EnrichFeature::Lyrics;
        });
    }
    static StepOutcome failed(std::optional<std::int64_t> subject = std::nullopt) {
        return mb_match::StepFailed{
            subject, domain::AppError("ONLINE_OFFLINE", domain::Severity::Warning, "slow")};
    }
    static StepOutcome looked(bool found = true) { return mb_match::StepLooked{found}; }

    std::shared_ptr<zuno::testing::ManualClock> clock =
        std::make_shared<zuno::testing::ManualClock>();
    std::shared_ptr<ScriptedEnrichHost> host = std::make_shared<ScriptedEnrichHost>(*clock);
    std::shared_ptr<EnrichShared> shared;

  private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<SeenWait> waits_;
};

}  // namespace zuno::core::enrich::testing
