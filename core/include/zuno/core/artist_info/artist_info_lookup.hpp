#pragma once
// Reading an artist's online information as the page is shown it (`load_artist_info`), and the
// one lookup that asks the services and stores their answer (`refresh_artist_info`). Both block
// (the store, the requests): run them on the blocking pool. Neither logs.
#include <cstdint>
#include <expected>
#include <memory>

#include "zuno/core/online/online_context.hpp"
#include "zuno/domain/app_error.hpp"
#include "zuno/domain/artist_info.hpp"
#include "zuno/online/client/wall_clock.hpp"

namespace zuno::core::covers {
class Covers;
}
namespace zuno::core::runtime {
class BlockingPool;
}

namespace zuno::core::artist_info {

// What the lookup reaches: the online context (pools, settings, permits, client), the cover
// store, the pool of the picture's own job, and the wall clock.
struct ArtistInfoServices {
    online::OnlineContext* online = nullptr;
    const covers::Covers* covers = nullptr;            // null: no picture is stored
    runtime::BlockingPool* blocking = nullptr;         // null: the picture job runs on this thread
    std::shared_ptr<const zuno::online::Clock> clock;  // null: the system's
};

// "Unknown artist", DB_ARTIST_INFO_READ_FAILED, warning.
domain::AppError unknown_artist_error();

// The current time by the services' clock, 0 before 1970.
std::int64_t artist_info_now_ms(const ArtistInfoServices& services);

// In order: the artist (store failure, or "Unknown artist"), the stored profile, the chosen id,
// the hide mark, the switch, the clock; then the assembly rule.
std::expected<domain::ArtistInfoDto, domain::AppError> load_artist_info(
    const ArtistInfoServices& services, std::int64_t artist_id);

struct ArtistInfoRefresh {
    domain::ArtistInfoDto info;
    bool stored = false;  // this call wrote a new profile row
};

// The lookup: read; hidden, or neither due nor forced, answers unchanged; the gate
// (ONLINE_DISABLED); no well-formed id answers unchanged, `force` or not; one lookup permit
// held to the end (ONLINE_RATE_LIMITED); the facts; the picture through its own job over the
// cover store (its failures mean no picture); the write in one transaction; the read again.
std::expected<ArtistInfoRefresh, domain::AppError> refresh_artist_info(
    const ArtistInfoServices& services, std::int64_t artist_id, bool force);

}  // namespace zuno::core::artist_info
