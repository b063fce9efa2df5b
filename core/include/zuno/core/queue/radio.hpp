#pragma once
// Library radio: a queue of tracks that resemble one track, an album or an artist (start_radio),
// and the queue going on by itself with tracks like the last ones when it ran out
// (`library_radio_extend`). The choice is the store's; it blocks, so both run on the blocking
// pool, and both ask it before they take the playback lock.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "zuno/core/ipc/app_handle.hpp"
#include "zuno/core/ipc/ipc_router.hpp"
#include "zuno/domain/app_error.hpp"
#include "zuno/domain/playback.hpp"
#include "zuno/store/radio.hpp"

namespace zuno::core::catalog {
struct CatalogStore;
}
namespace zuno::core::playback {
struct PlaybackLinks;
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

// The queue ran out: appends up to 20 tracks like the current entry and the four before it,
// labelled with the current track's title, and plays the first of them as the automatic advance
// does. Ends without a change when the queue's revision moved during the choice or the engine
// plays by then. Failures are logged.
void library_radio_extend(const ipc::AppHandle& app, const playback::PlaybackLinks& links,
                          const RadioChooser& choose);

void register_radio_commands(ipc::IpcRouter& router);

}  // namespace zuno::core::radio
