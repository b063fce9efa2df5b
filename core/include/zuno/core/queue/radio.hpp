#pragma once
// Library radio's choice: a queue of tracks that resemble one track, an album or an artist
// (start_radio), and the tracks that carry a queue on when it ran out (the playback step
// `library_radio_extend`). The choice is the store's; it blocks, so both callers run on the
// blocking pool, and both ask it before they take the playback lock.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "zuno/domain/app_error.hpp"
#include "zuno/domain/playback.hpp"
#include "zuno/store/radio.hpp"

namespace zuno::core::catalog {
struct CatalogStore;
}

namespace zuno::core::radio {

inline constexpr std::size_t kRadioTrackCount = 20;

// The store's choice, or a test's.
using RadioChooser = std::function<std::expected<std::vector<std::int64_t>, domain::AppError>(
    const store::RadioRequest&)>;
RadioChooser store_radio_chooser(const catalog::CatalogStore& catalog);

// Kind radio, no id, "Radio · " and at most the first 80 characters of `label`.
domain::PlaySource radio_source(std::string_view label);

// start_radio's checks and choice: the seeds ("too many track ids", "track id"), the label
// ("radio label is too long" above 500 characters), then the choice (one seed leads the queue
// and is left out of it). Nothing chosen: RADIO_NOTHING_SIMILAR. Answers the queue's tracks.
std::expected<std::vector<std::int64_t>, domain::AppError> choose_radio_queue(
    const RadioChooser& choose, std::span<const std::int64_t> seeds, std::string_view label);

}  // namespace zuno::core::radio
