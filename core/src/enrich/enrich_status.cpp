#include "zuno/core/enrich/enrich_status.hpp"

#include <cstdint>

#include "zuno/core/enrich/enrich_gate.hpp"

namespace zuno::core::enrich {

std::expected<domain::EnrichStatusDto, domain::AppError> read_enrich_status(
    const EnrichShared& shared) {
    auto& host = *shared.host;
    const auto settings = host.online_settings();
    const auto gate = enrich_gate(settings, host.is_playing());

    domain::EnrichStatusDto status;
    status.enabled = settings.background;
    status.idle_only = settings.background_idle_only;
    std::uint64_t allowed_left = 0;
    for (const auto feature : domain::kEnrichFeatures) {
        auto counts = host.feature_counts(feature);
        if (!counts) {
            return std::unexpected(std::move(counts.error()));
        }
        domain::EnrichFeatureDto entry{.feature = feature,
                                       .allowed = feature_allowed(settings, feature),
                                       .left = counts->left,
                                       .tried = counts->tried};
        {
            const std::lock_guard lock(shared.lock);
            const auto& tally = shared.tallies[static_cast<std::size_t>(feature)];
            entry.found = tally.found;
            entry.nothing = tally.nothing;
            entry.failed = tally.failed;
        }
        if (entry.allowed) {
            allowed_left += entry.left;
        }
        status.features.push_back(entry);
    }
    bool resting = false;
    {
        const std::lock_guard lock(shared.lock);
        status.current = shared.current;
        resting = shared.resting_until && *shared.resting_until > shared.clock->now();
    }
    switch (gate) {
        case EnrichGate::Off:
            status.phase = domain::EnrichPhase::Off;
            break;
        case EnrichGate::Paused:
            status.phase = domain::EnrichPhase::Paused;
            break;
        case EnrichGate::WaitingForPlayback:
            status.phase = domain::EnrichPhase::WaitingForPlayback;
            break;
        case EnrichGate::Open:
            if (resting) {
                status.phase = domain::EnrichPhase::Backoff;
            } else if (status.current || allowed_left > 0) {
                status.phase = domain::EnrichPhase::Working;
            } else {
                status.phase = domain::EnrichPhase::Done;
            }
            break;
    }
    return status;
}

}  // namespace zuno::core::enrich
