#pragma once
// The saving step of a scan: the batch in one transaction, and when that fails each file on its
// own, so that one bad file costs only itself.
#include <cstdint>
#include <functional>
#include <vector>

#include "zuno/store/save_tracks.hpp"
#include "zuno/store/sync_store.hpp"

namespace zuno::core::librarysync {

// Saves the batch (taken over: the caller's list is left empty) and gives the number of tracks
// written. `report_saving` is called once before writing, to report the saving phase (forced);
// it is not called for an empty batch. Never fails: failures are logged.
std::uint64_t save_track_batch(store::SyncStore& store, std::vector<store::ScannedTrack>& batch,
                               const std::function<void()>& report_saving);

}  // namespace zuno::core::librarysync
