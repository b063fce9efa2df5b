#pragma once
// An enrichment host for the worker's loop tests: switches and the playing state set by the
// test, a wake-up notice on the test's clock, steps answered from a list per feature (nothing
// to do once a list is empty), a step that blocks until the test lets it go, and a record of
// every step with the skip set and the stop token it saw and of every gate check's time.
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "helpers/manual_clock.hpp"
#include "zuno/core/enrich/enrich_host.hpp"

namespace zuno::core::enrich::testing {

struct StepCall {
    EnrichFeature feature;
    SkipSet skipped;
    std::stop_token stop;
    std::chrono::milliseconds at;
};

class ScriptedEnrichHost final : public EnrichHost {
  public:
    explicit ScriptedEnrichHost(const zuno::testing::ManualClock& clock)
        : clock_(clock), wake_(clock) {
        settings_.enabled = true;
        settings_.lyrics = true;
        settings_.covers = true;
        settings_.artist_info = true;
        settings_.tag_matching = true;
        settings_.background = true;
        settings_.background_idle_only = true;
    }

    domain::OnlineSettings online_settings() const override {
        const std::lock_guard lock(mutex_);
        return settings_;
    }
    bool is_playing() const override {
        const std::lock_guard lock(mutex_);
        gate_checks_.push_back(clock_.ms());
        return playing_;
    }
    runtime::WakeSignal& wake_signal() override { return wake_; }

    StepOutcome run_step(EnrichFeature feature, SkipSet skipped, std::stop_token stop) override {
        std::unique_lock lock(mutex_);
        calls_.push_back({feature, std::move(skipped), stop, clock_.ms()});
        changed_.notify_all();
        auto& script = scripts_[static_cast<std::size_t>(feature)];
        if (script.empty()) {
            return mb_match::StepNothingToDo{};
        }
        auto next = std::move(script.front());
        script.pop_front();
        if (next.block) {
            ++blocked_;
            changed_.notify_all();
            changed_.wait(lock, [&] { return released_ > 0; });
            --released_;
            --blocked_;
        }
        return std::move(next.outcome);
    }

    std::expected<FeatureCounts, domain::AppError> feature_counts(EnrichFeature feature) override {
        std::unique_lock lock(mutex_);
        ++counts_asked_[static_cast<std::size_t>(feature)];
        changed_.notify_all();
        if (held_count_ && held_count_->first == feature) {
            const auto awaited = static_cast<std::size_t>(held_count_->second);
            // A state wait: ends as soon as the other count is asked, fails after 20 s.
            awaited_seen_ = changed_.wait_for(lock, std::chrono::seconds(20),
                                              [&] { return counts_asked_[awaited] > 0; });
        }
        const auto& counted = counts_[static_cast<std::size_t>(feature)];
        if (!counted) {
            return std::unexpected(counted.error());
        }
        return *counted;
    }

    // The test's side.
    void set(const std::function<void(domain::OnlineSettings&)>& change) {
        const std::lock_guard lock(mutex_);
        change(settings_);
    }
    void set_playing(bool playing) {
        const std::lock_guard lock(mutex_);
        playing_ = playing;
    }
    void script(EnrichFeature feature, StepOutcome outcome, bool block = false) {
        const std::lock_guard lock(mutex_);
        scripts_[static_cast<std::size_t>(feature)].push_back({std::move(outcome), block});
    }
    void set_counts(EnrichFeature feature, std::expected<FeatureCounts, domain::AppError> counts) {
        const std::lock_guard lock(mutex_);
        counts_[static_cast<std::size_t>(feature)] = std::move(counts);
    }
    // The count of `held` answers only once the count of `awaited` has been asked.
    void hold_count_until(EnrichFeature held, EnrichFeature awaited) {
        const std::lock_guard lock(mutex_);
        held_count_ = std::pair{held, awaited};
    }
    // Whether the held count saw the awaited one asked while it waited.
    bool awaited_count_seen() const {
        const std::lock_guard lock(mutex_);
        return awaited_seen_;
    }
    std::array<int, 4> counts_asked() const {
        const std::lock_guard lock(mutex_);
        return counts_asked_;
    }
    // Waits until a step blocks.
    bool wait_blocked() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(20), [&] { return blocked_ > 0; });
    }
    void release() {
        const std::lock_guard lock(mutex_);
        ++released_;
        changed_.notify_all();
    }
    bool wait_calls(std::size_t count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(20),
                                 [&] { return calls_.size() >= count; });
    }
    std::vector<StepCall> calls() const {
        const std::lock_guard lock(mutex_);
        return calls_;
    }
    std::vector<EnrichFeature> called_features() const {
        std::vector<EnrichFeature> out;
        for (const auto& call : calls()) {
            out.push_back(call.feature);
        }
        return out;
    }
    std::vector<std::chrono::milliseconds> gate_checks() const {
        const std::lock_guard lock(mutex_);
        return gate_checks_;
    }

  private:
    struct Scripted {
        StepOutcome outcome;
        bool block = false;
    };

    const zuno::testing::ManualClock& clock_;
    runtime::WakeSignal wake_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    domain::OnlineSettings settings_;
    bool playing_ = false;
    std::array<std::deque<Scripted>, 4> scripts_;
    std::array<std::expected<FeatureCounts, domain::AppError>, 4> counts_{
        FeatureCounts{}, FeatureCounts{}, FeatureCounts{}, FeatureCounts{}};
    std::array<int, 4> counts_asked_{};
    std::optional<std::pair<EnrichFeature, EnrichFeature>> held_count_;
    bool awaited_seen_ = false;
    std::vector<StepCall> calls_;
    mutable std::vector<std::chrono::milliseconds> gate_checks_;
    int blocked_ = 0;
    int released_ = 0;
};

}  // namespace zuno::core::enrich::testing
