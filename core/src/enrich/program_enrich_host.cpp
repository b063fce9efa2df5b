#include "zuno/core/enrich/program_enrich_host.hpp"

#include <utility>

#include "zuno/core/settings/settings_service.hpp"

namespace zuno::core::enrich {

ProgramEnrichHost::ProgramEnrichHost(std::shared_ptr<const SettingsService> settings,
                                     std::shared_ptr<const std::atomic<bool>> safe_mode,
                                     audio::IsPlayingProbe playing, EnrichStepParts parts)
    : settings_(std::move(settings))
    , safe_mode_(std::move(safe_mode))
    , playing_(std::move(playing))
    , parts_(std::move(parts)) {}

domain::OnlineSettings ProgramEnrichHost::online_settings() const {
    if (safe_mode_ && safe_mode_->load()) {
        domain::OnlineSettings off;
        off.enabled = false;
        off.lyrics = false;
        off.covers = false;
        off.artist_info = false;
        off.tag_matching = false;
        off.auto_accept_matches = false;
        off.background = false;
        off.background_idle_only = true;
        off.check_updates = false;
        off.updates_prompted = false;
        return off;
    }
    return settings_->snapshot()->online;
}

bool ProgramEnrichHost::is_playing() const {
    return playing_ && playing_();
}

runtime::WakeSignal& ProgramEnrichHost::wake_signal() {
    return parts_.online ? parts_.online->worker_wake : own_wake_;
}

StepOutcome ProgramEnrichHost::run_step(EnrichFeature feature, SkipSet skipped,
                                        std::stop_token stop) {
    if (!parts_.online) {
        return mb_match::StepSwitchedOff{};
    }
    return enrich_step(parts_, feature, skipped, std::move(stop));
}

std::expected<FeatureCounts, domain::AppError> ProgramEnrichHost::feature_counts(
    EnrichFeature feature) {
    if (!parts_.online) {
        return FeatureCounts{};
    }
    return count_feature(parts_, feature);
}

}  // namespace zuno::core::enrich
