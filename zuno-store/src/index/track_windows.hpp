#pragma once
// Windows of the track list read from the catalogue index's track orders. The index holds the
// list without a filter: no text and only the present tracks, in any sort and direction. Any
// other request gets nothing here and goes to the statements, but for the present tracks of one
// root or of a folder of it, which are that list with every other track left out.
#include <cstdint>
#include <optional>
#include <vector>

#include "index/catalog_snapshot.hpp"
#include "zuno/domain/track_page_args.hpp"

namespace zuno::store::index {

// The ascending order that answers `args`, or nothing when the index does not hold its list.
const std::vector<std::int64_t>* held_track_order(const CatalogSnapshot& snapshot,
                                                  const domain::TrackPageArgs& args);

// The ascending order of the present tracks of the root, or of the folder of it, that `args`
// asks for and nothing else filters; nothing when the index does not hold that list.
std::optional<std::vector<std::int64_t>> held_folder_track_order(const CatalogSnapshot& snapshot,
                                                                 const domain::TrackPageArgs& args);

// The ids of the window of `args` (its limit clamped to 1..10,000, its offset to at least 0),
// in the list's order: a descending list reads the ascending order from its end.
std::vector<std::int64_t> track_window(const std::vector<std::int64_t>& ascending,
                                       const domain::TrackPageArgs& args);

}  // namespace zuno::store::index
