#pragma once
// Reads of a track's catalogue rows shared by the field reads, the edit writer and the album
// regroup: each runs on the caller's connection, or through its statement cache.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/sqlite/rows.hpp"

namespace zuno::store::overrides {

inline constexpr std::string_view kNoTrackRow = "no row";

// The names of the track's main artists, by position, then artist id.
template <class Source>
std::expected<std::vector<std::string>, sqlite::Error> main_artist_names(Source& source,
                                                                         std::int64_t track_id) {
    return sqlite::collect_rows(
        source,
        "SELECT a.name FROM track_artists ta JOIN artists a ON a.id = ta.artist_id\n"
        " WHERE ta.track_id = ?1 AND ta.role = 'main' ORDER BY ta.position, a.id",
        sqlite::column<std::string>(0), track_id);
}

// One nullable number of the track's row (`sql` selects it by ?1); a missing row is an error.
template <class Source>
std::expected<std::optional<std::int64_t>, sqlite::Error> track_number(Source& source,
                                                                       std::string_view sql,
                                                                       std::int64_t track_id) {
    return sqlite::one_value<std::optional<std::int64_t>>(source, sql, kNoTrackRow, track_id);
}

// Names joined with ", ", as `genre_text` and the artist text hold them.
inline std::string join_names(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            out += ", ";
        out += names[i];
    }
    return out;
}

}  // namespace zuno::store::overrides
