#pragma once
// The search box's matched tracks from the catalogue index, with what its grouping reads of
// each, so that only the few tracks the answer shows are read whole from the database.
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "zuno/domain/track_page_args.hpp"
#include "zuno/store/store.hpp"
#include "zuno/store/track_rows.hpp"

namespace zuno::store {

namespace index {
struct CatalogSnapshot;
}

// What the grouping reads of one matched track, as its full record (`search_track_records`)
// gives it.
struct SearchMatchFields {
    std::int64_t id = 0;
    std::string_view title;
    std::string_view artist;  // main artists joined by ", ", empty when none
    std::string_view album;   // empty when the track has no album
    std::optional<std::string_view> album_artist;
    std::string_view cover_hash;  // empty when the track has no cover

    bool operator==(const SearchMatchFields&) const = default;
};

// The matched tracks of one search, most relevant first, all from one state of the index; the
// texts live as long as this does.
class SearchMatches {
  public:
    SearchMatches(std::shared_ptr<const index::CatalogSnapshot> state,
                  std::vector<SearchMatchFields> tracks)
        : state_(std::move(state)), tracks_(std::move(tracks)) {}
    const std::vector<SearchMatchFields>& tracks() const { return tracks_; }
    const std::shared_ptr<const index::CatalogSnapshot>& state() const { return state_; }

  private:
    std::shared_ptr<const index::CatalogSnapshot> state_;
    std::vector<SearchMatchFields> tracks_;
};

// The ids `query_track_ids(store, args)` answers, with their fields, when the catalogue index
// is current and ranks this search itself; else nothing, and the caller runs the statements.
std::optional<SearchMatches> indexed_search_matches(const Store& store,
                                                    const domain::TrackPageArgs& args);

// The full rows of `ids` in their order, read as `search_track_records` reads them, when they
// still belong to the state the matches were taken from: nothing when a commit landed
// meanwhile or a row is gone (the caller then runs the statements). Fails with
// "DB_SEARCH_FAILED".
std::expected<std::optional<std::vector<TrackRecordRow>>, StoreError> search_match_records(
    const Store& store, const SearchMatches& matches, std::span<const std::int64_t> ids);

}  // namespace zuno::store
