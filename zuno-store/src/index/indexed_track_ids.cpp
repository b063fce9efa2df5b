// The track query's ids from the catalogue index where it can give them.
#include "index/current_snapshot.hpp"
#include "index/search_ranking.hpp"
#include "zuno/store/track_query.hpp"

namespace zuno::store {

std::expected<std::vector<std::int64_t>, StoreError> query_track_ids(
    const Store& store, const domain::TrackPageArgs& args) {
    if (const auto snapshot = index::current_snapshot(store); snapshot && snapshot->search) {
        if (auto ids = index::ranked_search_ids(*snapshot->search, args))
            return std::move(*ids);
    }
    return query_track_ids(*store.reader, args);
}

}  // namespace zuno::store
