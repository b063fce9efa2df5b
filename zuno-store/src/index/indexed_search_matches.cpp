// The search box's matched tracks and their grouping fields, read from one state of the
// catalogue index.
#include "index/current_snapshot.hpp"
#include "index/search_ranking.hpp"
#include "zuno/store/search_matches.hpp"
#include "zuno/store/search_track_records.hpp"

namespace zuno::store {

// Gives nothing, rather than an empty list, whenever the index cannot answer: no current snapshot,
// no search part, no text, or an order the ranking declines. An empty result means that the search
// matched no track.
std::optional<SearchMatches> indexed_search_matches(const Store& store,
                                                    const domain::TrackPageArgs& args) {
    auto snapshot = index::current_snapshot(store);
    if (!snapshot || !snapshot->search || !args.filter.text || args.filter.text->empty())
        return std::nullopt;
    const auto ids = index::ranked_search_ids(*snapshot->search, args);
    if (!ids)
        return std::nullopt;
    const auto& fields = snapshot->search_fields;
    std::vector<SearchMatchFields> tracks;
    tracks.reserve(ids->size());
    for (const auto id : *ids) {
        const auto place = fields.place_of(id);
        // One id without fields gives up the whole answer, since leaving it out would shorten the
        // list unnoticed.
        if (!place)
            return std::nullopt;
        const auto i = *place;
        tracks.push_back(SearchMatchFields{
            id, fields.title.at(i), fields.artist.at(i), fields.album.at(i),
            fields.has_album_artist[i] != 0 ? std::optional(fields.album_artist.at(i))
                                            : std::nullopt,
            fields.cover_hash.at(i)});
    }
    // The matches keep the snapshot they were read from, so that `search_match_records` can later
    // tell whether the index still stands at that state.
    return SearchMatches(std::move(snapshot), std::move(tracks));
}

std::expected<std::optional<std::vector<TrackRecordRow>>, StoreError> search_match_records(
    const Store& store, const SearchMatches& matches, std::span<const std::int64_t> ids) {
    auto rows = search_track_records(store, ids);
    if (!rows)
        return std::unexpected(std::move(rows.error()));
    // The state is compared after the rows are read; compared before, a commit between the two
    // steps would go unseen. A short read, such as 2 rows for 3 ids, also gives nothing. A failed
    // read is an error instead.
    if (rows->size() != ids.size() || index::current_snapshot(store) != matches.state())
        return std::nullopt;
    return std::optional(std::move(*rows));
}

}  // namespace zuno::store
