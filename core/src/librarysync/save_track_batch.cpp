/*
 * Saves scanned tracks in one store call and, if that fails, one call per track, so that a bad
 * track costs only itself.
 */
#include "zuno/core/librarysync/save_track_batch.hpp"

#include <utility>

#include "zuno/domain/log.hpp"

namespace zuno::core::librarysync {

namespace {
constexpr std::string_view kTarget = "zuno_lib::librarysync";
}

std::uint64_t save_track_batch(store::SyncStore& store, std::vector<store::ScannedTrack>& batch,
                               const std::function<void()>& report_saving) {
    if (batch.empty())
        return 0;
    if (report_saving)
        report_saving();
    // The swap empties the caller's batch before saving, so it can be refilled whatever the
    // outcome.
    std::vector<store::ScannedTrack> tracks;
    tracks.swap(batch);

    auto saved = store.save_tracks(tracks);
    if (saved)
        return tracks.size();
    domain::log::warn(kTarget, "Saving a batch failed; retrying its files one by one",
                      {{"error", saved.error().display()}});

    // Only successful saves are counted: three tracks with one failure give 2.
    std::uint64_t count = 0;
    for (const auto& track : tracks) {
        auto one = store.save_track(track);
        if (one) {
            ++count;
            continue;
        }
        domain::log::error(kTarget, "Failed to save track to the database",
                           {{"path", track.track.path}, {"error", one.error().display()}});
    }
    return count;
}

}  // namespace zuno::core::librarysync
