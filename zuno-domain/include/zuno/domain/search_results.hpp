#pragma once
// What `search` and `get_artist_detail` answer: the matching tracks, albums and artists with an
// optional best hit, and one artist with its albums and tracks. The album and artist hits are
// short summaries named by title and name, without database ids.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "zuno/domain/app_error_wire.hpp"
#include "zuno/domain/track.hpp"
#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

enum class SearchResultType : std::uint8_t { Track, Album, Artist };

struct AlbumSummary {
    std::string album;
    std::string artist;
    std::string cover_hash;  // empty: no cover (never null)
    std::int32_t track_count = 0;
    bool operator==(const AlbumSummary&) const = default;
};

struct ArtistSummary {
    std::string artist;
    std::string cover_hash;
    std::int32_t track_count = 0;
    std::int32_t album_count = 0;
    bool operator==(const ArtistSummary&) const = default;
};

// The kind of the hit and the hit itself; an absent hit's key is left out.
struct BestMatch {
    SearchResultType match_type = SearchResultType::Track;  // on the wire "type"
    std::optional<Track> track;
    std::optional<AlbumSummary> album;
    std::optional<ArtistSummary> artist;
    bool operator==(const BestMatch&) const = default;
};

struct SearchResults {
    std::string query;
    std::optional<BestMatch> best_match;  // left out when absent
    std::vector<Track> tracks;
    std::vector<AlbumSummary> albums;
    std::vector<ArtistSummary> artists;
    bool operator==(const SearchResults&) const = default;
};

struct ArtistDetail {
    std::string artist;
    std::string cover_hash;
    std::int32_t track_count = 0;
    std::vector<AlbumSummary> albums;
    std::vector<Track> tracks;
    bool operator==(const ArtistDetail&) const = default;
};

// `search` and `get_artist_detail`.
using SearchResultsResult = std::expected<SearchResults, AppErrorWire>;
using ArtistDetailResult = std::expected<ArtistDetail, AppErrorWire>;

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_CHOICE_CODEC(SearchResultType);
ZUNO_WIRE_RECORD_CODEC(AlbumSummary);
ZUNO_WIRE_RECORD_CODEC(ArtistSummary);
ZUNO_WIRE_RECORD_CODEC(BestMatch);
ZUNO_WIRE_RECORD_CODEC(SearchResults);
ZUNO_WIRE_RECORD_CODEC(ArtistDetail);

}  // namespace zuno::domain::wire
