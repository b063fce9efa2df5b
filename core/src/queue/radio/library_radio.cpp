/*
 * Turns seed tracks into the track list of a radio queue. choose_radio_queue validates the input,
 * asks the given chooser for tracks and puts a lone seed in front; store_radio_chooser supplies a
 * chooser backed by the catalog's store.
 */
#include <string>

#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/core/ipc/validate.hpp"
#include "zuno/core/queue/radio.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::core::radio {
namespace {

using domain::AppError;

// The cap decides whether a label is accepted, the smaller limit how much of it radio_source
// shows.
constexpr std::size_t kRadioLabelCap = 500;
constexpr std::size_t kRadioLabelShown = 80;

}  // namespace

RadioChooser store_radio_chooser(const catalog::CatalogStore& catalog) {
    // The lambda holds its own copy of the store member and no reference to catalog itself.
    return [store = catalog.store](const store::RadioRequest& request) {
        return store::choose_radio_tracks(store, request);
    };
}

domain::PlaySource radio_source(std::string_view label) {
    std::string shown = "Radio · ";
    // Cuts by code points, so a multi-byte character is not split.
    shown += domain::text::first_code_points(label, kRadioLabelShown);
    return domain::PlaySource{domain::PlaySourceKind::Radio, std::nullopt, std::move(shown)};
}

std::expected<std::vector<std::int64_t>, AppError> choose_radio_queue(
    const RadioChooser& choose, std::span<const std::int64_t> seeds, std::string_view label) {
    if (auto valid = ipc::validate_track_ids(seeds); !valid) {
        return std::unexpected(std::move(valid.error()));
    }
    if (auto valid = ipc::ensure_max_chars(label, kRadioLabelCap, "radio label"); !valid) {
        return std::unexpected(std::move(valid.error()));
    }
    store::RadioRequest request;
    request.seed_ids.assign(seeds.begin(), seeds.end());
    if (seeds.size() == 1) {
        request.exclude_ids = request.seed_ids;  // it leads the queue
    }
    request.count = kRadioTrackCount;
    auto chosen = choose(request);
    if (!chosen) {
        return std::unexpected(std::move(chosen.error()));
    }
    // Checked before the seed is added, otherwise a lone seed would pass as a queue of one track.
    if (chosen->empty()) {
        return std::unexpected(AppError("RADIO_NOTHING_SIMILAR", domain::Severity::Warning,
                                        "Nothing in the library resembles that"));
    }
    // With several seeds, none is excluded from the request or put in front.
    if (seeds.size() != 1) {
        return std::move(*chosen);
    }
    std::vector<std::int64_t> tracks;
    // The seed comes on top of the chosen tracks: 20 chosen give 21.
    tracks.reserve(chosen->size() + 1);
    tracks.push_back(seeds.front());
    tracks.insert(tracks.end(), chosen->begin(), chosen->end());
    return tracks;
}

}  // namespace zuno::core::radio
