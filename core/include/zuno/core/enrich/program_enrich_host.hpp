#pragma once
// The program's enrichment host: the online switches from the settings (every feature off in
// safe mode) and the engine's playing state, which take no lock a settings update holds; the
// wake-up notice of the online context; and the steps and counts over the store, the online
// context, the match runner and the wall clock.
#include <atomic>
#include <memory>

#include "zuno/core/audio/is_playing_probe.hpp"
#include "zuno/core/enrich/enrich_host.hpp"
#include "zuno/core/enrich/enrich_step.hpp"

namespace zuno::core {
class SettingsService;
}

namespace zuno::core::enrich {

class ProgramEnrichHost final : public EnrichHost {
  public:
    // Without an online context the steps answer `SwitchedOff` and the counts are zero.
    ProgramEnrichHost(std::shared_ptr<const SettingsService> settings,
                      std::shared_ptr<const std::atomic<bool>> safe_mode,
                      audio::IsPlayingProbe playing, EnrichStepParts parts = {});

    domain::OnlineSettings online_settings() const override;
    bool is_playing() const override;
    runtime::WakeSignal& wake_signal() override;
    StepOutcome run_step(EnrichFeature feature, SkipSet skipped, std::stop_token stop) override;
    std::expected<FeatureCounts, domain::AppError> feature_counts(EnrichFeature feature) override;

  private:
    std::shared_ptr<const SettingsService> settings_;
    std::shared_ptr<const std::atomic<bool>> safe_mode_;
    audio::IsPlayingProbe playing_;
    EnrichStepParts parts_;
    runtime::SteadyClock own_clock_;
    runtime::WakeSignal own_wake_{own_clock_};  // used only without an online context
};

}  // namespace zuno::core::enrich
