#include "index/track_windows.hpp"

#include <algorithm>

namespace zuno::store::index {
namespace {

constexpr std::int64_t kMostIdsInAWindow = 10'000;

// The present tracks, with no condition beyond the root (and its folder) when `root` is set.
bool lists_present_tracks_of(const domain::TrackFilterDto& filter, bool root) {
    return !filter.text && filter.root_id.has_value() == root && !filter.genre &&
           !filter.year_min && !filter.year_max && !filter.liked && !filter.lossless &&
           !filter.rating_min && filter.label_ids.empty() &&
           filter.missing == domain::MissingFilterDto::Hide;
}

bool lists_present_tracks_unfiltered(const domain::TrackFilterDto& filter) {
    // A folder without a root adds no condition to the statements, so it is ignored here too.
    return lists_present_tracks_of(filter, false);
}

}  // namespace

const std::vector<std::int64_t>* held_track_order(const CatalogSnapshot& snapshot,
                                                  const domain::TrackPageArgs& args) {
    if (!lists_present_tracks_unfiltered(args.filter))
        return nullptr;
    return &snapshot.tracks.order(args.sort);
}

std::optional<std::vector<std::int64_t>> held_folder_track_order(
    const CatalogSnapshot& snapshot, const domain::TrackPageArgs& args) {
    if (!lists_present_tracks_of(args.filter, true))
        return std::nullopt;
    auto members = held_folder_tracks(snapshot.folders, *args.filter.root_id, args.filter.folder);
    if (!members)
        return std::nullopt;
    // The list's order is total, so the root's or folder's tracks keep the places they have in
    // the whole list: its order with every other track left out.
    const auto& all = snapshot.tracks.order(args.sort);
    if (members->size() == all.size())
        return all;
    std::vector<std::int64_t> order;
    order.reserve(members->size());
    if (!members->empty())
        for (const auto id : all)
            if (std::binary_search(members->begin(), members->end(), id))
                order.push_back(id);
    return order;
}

std::vector<std::int64_t> track_window(const std::vector<std::int64_t>& ascending,
                                       const domain::TrackPageArgs& args) {
    const auto size = static_cast<std::int64_t>(ascending.size());
    const std::int64_t limit = std::clamp<std::int64_t>(args.limit, 1, kMostIdsInAWindow);
    const std::int64_t offset = std::max<std::int64_t>(args.offset, 0);
    if (offset >= size)
        return {};
    const std::int64_t count = std::min(limit, size - offset);
    if (args.dir == domain::SortDirDto::Asc) {
        const auto first = ascending.begin() + offset;
        return {first, first + count};
    }
    const auto first = ascending.rbegin() + offset;
    return {first, first + count};
}

}  // namespace zuno::store::index
