#include "zuno/core/enrich/enrich_status.hpp"

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <system_error>
#include <thread>

#include "zuno/core/enrich/enrich_gate.hpp"
#include "zuno/domain/thread_name.hpp"

namespace zuno::core::enrich {
namespace {

using Counted = std::expected<FeatureCounts, domain::AppError>;

// The four counts are independent reads, so a few lanes run them side by side: the whole then
// takes about as long as its slowest feature. Fewer lanes than the store has readers, so the
// screens reading meanwhile still find a connection.
constexpr std::size_t kCountLanes = 3;

// The order the lanes take the features in, the costliest reads first so the lanes end close
// together. The answer keeps the features' own order.
constexpr std::array kCountOrder{EnrichFeature::Matching, EnrichFeature::Lyrics,
                                 EnrichFeature::ArtistInfo, EnrichFeature::Covers};

std::array<std::optional<Counted>, domain::kEnrichFeatures.size()> count_every_feature(
    EnrichHost& host) {
    std::array<std::optional<Counted>, domain::kEnrichFeatures.size()> counted;
    std::atomic<std::size_t> next{0};
    const auto lane = [&] {
        for (auto i = next.fetch_add(1); i < kCountOrder.size(); i = next.fetch_add(1)) {
            const auto feature = kCountOrder[i];
            counted[static_cast<std::size_t>(feature)] = host.feature_counts(feature);
        }
    };
    {
        std::array<std::jthread, kCountLanes - 1> helpers;
        try {
            for (auto& helper : helpers) {
                helper = std::jthread([&lane] {
                    domain::set_current_thread_name("enrich-count");
                    lane();
                });
            }
        } catch (const std::system_error&) {
            // No thread to spare: this thread's own lane counts what is left.
        }
        lane();
    }  // the helpers have joined here
    return counted;
}

}  // namespace

std::expected<domain::EnrichStatusDto, domain::AppError> read_enrich_status(
    const EnrichShared& shared) {
    auto& host = *shared.host;
    const auto settings = host.online_settings();
    const auto gate = enrich_gate(settings, host.is_playing());

    domain::EnrichStatusDto status;
    status.enabled = settings.background;
    status.idle_only = settings.background_idle_only;
    std::uint64_t allowed_left = 0;
    auto counted = count_every_feature(host);
    for (const auto feature : domain::kEnrichFeatures) {
        auto& counts = *counted[static_cast<std::size_t>(feature)];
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
