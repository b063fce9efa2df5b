#include "zuno/core/enrich/enrich_status.hpp"

#include <array>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "zuno/core/enrich/enrich_gate.hpp"
#include "zuno/core/runtime/blocking_pool.hpp"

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

// One status read's counts. The calling thread runs a lane itself and then waits only for the
// features other lanes have taken, so a pool task that starts late (or never) finds nothing left
// and the read does not wait for it.
struct CountRun {
    explicit CountRun(std::shared_ptr<EnrichHost> counting_host) : host(std::move(counting_host)) {}

    void lane() {
        for (;;) {
            std::size_t taken = 0;
            {
                const std::lock_guard guard(lock);
                if (next == kCountOrder.size())
                    return;
                taken = next++;
                ++in_flight;
            }
            const auto feature = kCountOrder[taken];
            auto result = host->feature_counts(feature);
            {
                const std::lock_guard guard(lock);
                counted[static_cast<std::size_t>(feature)] = std::move(result);
                --in_flight;
            }
            finished.notify_all();
        }
    }

    void wait_for_other_lanes() {
        std::unique_lock guard(lock);
        finished.wait(guard, [this] { return in_flight == 0; });
    }

    const std::shared_ptr<EnrichHost> host;
    std::mutex lock;
    std::condition_variable finished;
    std::size_t next = 0;
    std::size_t in_flight = 0;
    std::array<std::optional<Counted>, domain::kEnrichFeatures.size()> counted;
};

std::array<std::optional<Counted>, domain::kEnrichFeatures.size()> count_every_feature(
    const std::shared_ptr<EnrichHost>& host, runtime::BlockingPool* pool) {
    auto run = std::make_shared<CountRun>(host);
    if (pool != nullptr) {
        for (std::size_t lane = 1; lane < kCountLanes; ++lane) {
            pool->post([run] { run->lane(); });  // a pool shutting down leaves its share here
        }
    }
    run->lane();
    run->wait_for_other_lanes();
    return std::move(run->counted);
}

}  // namespace

std::expected<domain::EnrichStatusDto, domain::AppError> read_enrich_status(
    const EnrichShared& shared, runtime::BlockingPool* pool) {
    auto& host = *shared.host;
    const auto settings = host.online_settings();
    const auto gate = enrich_gate(settings, host.is_playing());

    domain::EnrichStatusDto status;
    status.enabled = settings.background;
    status.idle_only = settings.background_idle_only;
    std::uint64_t allowed_left = 0;
    auto counted = count_every_feature(shared.host, pool);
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
