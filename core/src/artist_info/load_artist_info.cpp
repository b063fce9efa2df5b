/*
 * Gathers what the store holds about one artist and hands it to assemble_artist_info, which makes
 * the DTO. The reads run one after another, and the first store error ends the call as an
 * AppError. services.online must be set, since it supplies both the store and the feature gate,
 * while the clock may be null. refresh_artist_info calls this before its fetch and again after its
 * write.
 */
#include "zuno/core/artist_info/artist_info_lookup.hpp"
#include "zuno/core/artist_info/artist_info_model.hpp"
#include "zuno/core/online/online_gate.hpp"
#include "zuno/store/artist_info.hpp"
#include "zuno/store/store_error.hpp"

namespace zuno::core::artist_info {

// Shared with refresh_artist_info, so an artist missing at the load and one missing at the write
// give the same code and severity.
domain::AppError unknown_artist_error() {
    return domain::AppError(store::artist_info::kArtistInfoReadFailed, domain::Severity::Warning,
                            "Unknown artist");
}

std::int64_t artist_info_now_ms(const ArtistInfoServices& services) {
    if (services.clock) {
        return services.clock->now_ms();
    }
    return zuno::online::SystemClock().now_ms();
}

std::expected<domain::ArtistInfoDto, domain::AppError> load_artist_info(
    const ArtistInfoServices& services, std::int64_t artist_id) {
    namespace store_info = store::artist_info;
    const store::Store store = services.online->store();
    auto exists = store_info::artist_exists(store, artist_id);
    if (!exists) {
        return std::unexpected(store::store_error_to_app_error(std::move(exists.error())));
    }
    // The outer layer carries a store failure and the inner bool the answer, so a missing artist
    // gets its own warning.
    if (!*exists) {
        return std::unexpected(unknown_artist_error());
    }
    ArtistInfoInputs inputs;
    auto profile = store_info::read_artist_profile(store, artist_id);
    if (!profile) {
        return std::unexpected(store::store_error_to_app_error(std::move(profile.error())));
    }
    inputs.profile = std::move(*profile);
    auto chosen = store_info::choose_artist_mbid(store, artist_id);
    if (!chosen) {
        return std::unexpected(store::store_error_to_app_error(std::move(chosen.error())));
    }
    inputs.chosen_id = std::move(*chosen);
    auto hidden = store_info::artist_info_hidden(store, artist_id);
    if (!hidden) {
        return std::unexpected(store::store_error_to_app_error(std::move(hidden.error())));
    }
    inputs.hidden = *hidden;
    // Only the presence of a client is kept; refresh_artist_info asks the gate again before it
    // fetches.
    inputs.allowed = online::online_client_if_enabled(*services.online,
                                                      online::OnlineFeature::ArtistInfo) != nullptr;
    inputs.now_ms = artist_info_now_ms(services);
    return assemble_artist_info(inputs);
}

}  // namespace zuno::core::artist_info
