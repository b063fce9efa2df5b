#pragma once
// The grouping fields of the search's full records, to compare with the catalogue index's.
#include <optional>
#include <string_view>
#include <vector>

#include "zuno/store/search_matches.hpp"
#include "zuno/store/track_rows.hpp"

namespace zuno::store::testing {

// The fields of each row as the search's row statement reads it; views into `records`.
inline std::vector<SearchMatchFields> fields_of(const std::vector<TrackRecordRow>& records) {
    std::vector<SearchMatchFields> fields;
    for (const auto& record : records)
        fields.push_back(SearchMatchFields{
            record.id, record.title, record.artist, record.album,
            record.album_artist ? std::optional<std::string_view>(*record.album_artist)
                                : std::nullopt,
            record.cover_hash});
    return fields;
}

}  // namespace zuno::store::testing
