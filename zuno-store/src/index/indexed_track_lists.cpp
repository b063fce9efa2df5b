// The track list's windows and totals, and the search box's ranked ids, from the catalogue index,
// with the statements behind it.
#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "index/current_snapshot.hpp"
#include "index/search_ranking.hpp"
#include "index/track_windows.hpp"
#include "zuno/store/store.hpp"
#include "zuno/store/track_query.hpp"
#include "zuno/store/track_rows.hpp"

namespace zuno::store {
namespace {

// The total of a window of `n` rows, as the statements work it out: a window that ends before
// its limit gives it, an empty first window is an empty list, else the list is counted.
std::int64_t indexed_window_total(const domain::TrackPageArgs& args, std::int64_t n,
                                  std::int64_t counted) {
    const std::int64_t limit = std::clamp<std::int64_t>(args.limit, 1, 10'000);
    const std::int64_t offset = std::max<std::int64_t>(args.offset, 0);
    if (n > 0 && n < limit)
        return offset > std::numeric_limits<std::int64_t>::max() - n
                   ? std::numeric_limits<std::int64_t>::max()
                   : offset + n;
    if (n == 0 && offset == 0)
        return 0;
    return counted;
}

// The order the index answers `args` from: one it holds whole, or a root's or folder's tracks
// drawn from one into `drawn`; nothing when the statements must answer.
const std::vector<std::int64_t>* indexed_order(const index::CatalogSnapshot& snapshot,
                                               const domain::TrackPageArgs& args,
                                               std::optional<std::vector<std::int64_t>>& drawn) {
    if (const auto* order = index::held_track_order(snapshot, args))
        return order;
    drawn = index::held_folder_track_order(snapshot, args);
    return drawn ? &*drawn : nullptr;
}

}  // namespace

std::expected<TrackPage, StoreError> query_track_page(const Store& store,
                                                      const domain::TrackPageArgs& args) {
    const auto snapshot = index::current_snapshot(store);
    std::optional<std::vector<std::int64_t>> drawn;
    const auto* order = snapshot ? indexed_order(*snapshot, args, drawn) : nullptr;
    if (order != nullptr) {
        const auto ids = index::track_window(*order, args);
        const auto counted = static_cast<std::int64_t>(order->size());
        if (ids.empty())
            return TrackPage{{}, indexed_window_total(args, 0, counted)};
        auto rows = track_rows_by_ids(store, ids);
        if (!rows)
            return std::unexpected(std::move(rows.error()));
        // The rows belong to the index's state only when no commit landed meanwhile; else the
        // statements answer from one state.
        if (rows->size() == ids.size() && index::current_snapshot(store) == snapshot) {
            const auto n = static_cast<std::int64_t>(rows->size());
            return TrackPage{std::move(*rows), indexed_window_total(args, n, counted)};
        }
    }
    return query_track_page(*store.reader, args);
}

std::expected<std::vector<std::int64_t>, StoreError> query_track_ids(
    const Store& store, const domain::TrackPageArgs& args) {
    if (const auto snapshot = index::current_snapshot(store)) {
        std::optional<std::vector<std::int64_t>> drawn;
        if (const auto* order = indexed_order(*snapshot, args, drawn))
            return index::track_window(*order, args);
        if (snapshot->search)
            if (auto ids = index::ranked_search_ids(*snapshot->search, args))
                return std::move(*ids);
    }
    return query_track_ids(*store.reader, args);
}

}  // namespace zuno::store
