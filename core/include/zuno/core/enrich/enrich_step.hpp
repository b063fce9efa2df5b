#pragma once
// One step of the background worker for one feature: choose the next item that wants a lookup
// (passing over the subjects in `skipped`), look it up with the operation a user's command
// uses, and remember the attempt. Blocks on the store and the requests: it runs on the worker's
// step thread. A step whose stop was requested records no attempt.
#include <cstdint>
#include <expected>
#include <memory>
#include <stop_token>

#include "zuno/core/artist_info/artist_info_lookup.hpp"
#include "zuno/core/cover_online/cover_task.hpp"
#include "zuno/core/enrich/enrich_host.hpp"
#include "zuno/core/online/online_context.hpp"
#include "zuno/online/client/wall_clock.hpp"

namespace zuno::core::catalog {
struct CatalogStore;
}
namespace zuno::core::mb_match {
class MatchRunner;
}

namespace zuno::core::enrich {

// The program's parts a step and a count reach.
struct EnrichStepParts {
    std::shared_ptr<online::OnlineContext> online;
    std::shared_ptr<mb_match::MatchRunner> match_runner;
    std::shared_ptr<const catalog::CatalogStore> catalog;
    cover_online::CoverTask cover_task;
    runtime::BlockingPool* blocking = nullptr;              // the artist picture's own job
    std::shared_ptr<const zuno::online::Clock> wall_clock;  // null: the system's
};

// The candidates asked of the store: the skip set's size plus one, 1 to 200; for matching at
// least 25.
std::int64_t enrich_candidate_limit(EnrichFeature feature, std::size_t skipped) noexcept;

// Milliseconds since 1970 by the parts' clock, 0 before.
std::int64_t enrich_now_ms(const EnrichStepParts& parts);

StepOutcome enrich_step(const EnrichStepParts& parts, EnrichFeature feature, const SkipSet& skipped,
                        std::stop_token stop);

// What one looked-up item came to, before its attempt is recorded.
enum class LookupAnswer : std::uint8_t { Found, Nothing, NotNow };

// The covers lookup of one album: its release's first front image from the archive, in the
// 500-pixel rendition, stored as the album's online cover. Stops early, storing nothing more,
// once `stop` is requested.
std::expected<LookupAnswer, domain::AppError> look_up_album_cover(const EnrichStepParts& parts,
                                                                  std::int64_t album_id,
                                                                  const std::stop_token& stop);

// `left` and `tried` of one feature: matching from the match status, the others from the
// enrichment store with the feature's window; each held at 4,294,967,295.
std::expected<FeatureCounts, domain::AppError> count_feature(const EnrichStepParts& parts,
                                                             EnrichFeature feature);

}  // namespace zuno::core::enrich
