#pragma once
// What the background enrichment worker asks of the rest of the program, through one shared
// host: the online switches (every feature off in safe mode), whether music is playing, the
// wake-up notice, one step of a feature, and a feature's counts. The worker's loop knows the
// program only through it, so tests run the loop against a scripted host.
#include <cstdint>
#include <expected>
#include <stop_token>
#include <unordered_set>

#include "zuno/core/mb_match/step_outcome.hpp"
#include "zuno/core/runtime/wake_signals.hpp"
#include "zuno/domain/app_error.hpp"
#include "zuno/domain/enrich.hpp"
#include "zuno/domain/settings/online.hpp"

namespace zuno::core::enrich {

using domain::EnrichFeature;
using mb_match::StepOutcome;
using SkipSet = std::unordered_set<std::int64_t>;

// One feature's items that still want a lookup and those looked up already.
struct FeatureCounts {
    std::uint32_t left = 0;
    std::uint32_t tried = 0;
    bool operator==(const FeatureCounts&) const = default;
};

class EnrichHost {
  public:
    virtual ~EnrichHost() = default;

    // A copy of the live online group; in safe mode the fixed value with every switch off but
    // `backgroundIdleOnly`, whatever is stored. Takes no lock a settings update holds.
    virtual domain::OnlineSettings online_settings() const = 0;
    virtual bool is_playing() const = 0;
    virtual runtime::WakeSignal& wake_signal() = 0;
    // Blocks until the step ends. A step whose `stop` was requested records nothing; its answer
    // is dropped by the worker.
    virtual StepOutcome run_step(EnrichFeature feature, SkipSet skipped, std::stop_token stop) = 0;
    // Blocks on the store.
    virtual std::expected<FeatureCounts, domain::AppError> feature_counts(
        EnrichFeature feature) = 0;
};

}  // namespace zuno::core::enrich
