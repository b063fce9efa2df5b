#pragma once
// The three requests the program makes of the music database's web service, in one place: the
// paths, the query pairs in the order they are sent, the answer size limits and the prefixes of
// the cache keys. Every request is a GET with `Accept: application/json`; the service allows one
// request a second.
#include <cstdint>
#include <string_view>

namespace zuno::online {

inline constexpr std::string_view kMbAcceptHeader = "application/json";

// How long an answer, and the absence of an item, is kept in the cache: 30 days.
inline constexpr std::int64_t kMbAnswerLifetimeSecs = 2'592'000;
inline constexpr std::int64_t kMbNotFoundLifetimeSecs = 2'592'000;

// The path segments below the base address that every request starts with (/ws/2/).
inline constexpr std::string_view kMbServicePathSegments[] = {"ws", "2"};

// Recording search: /ws/2/recording?query=…&fmt=json&limit=10.
namespace mb_search {
inline constexpr std::string_view kEntity = "recording";
inline constexpr std::string_view kQueryKey = "query";
inline constexpr std::string_view kFormatKey = "fmt";
inline constexpr std::string_view kFormat = "json";
inline constexpr std::string_view kLimitKey = "limit";
inline constexpr std::string_view kLimit = "10";
inline constexpr std::uint64_t kAnswerLimitBytes = 3'145'728;  // 3 MiB
inline constexpr std::string_view kCachePrefix = "mb:search:";
// The clauses of the search text, joined by " AND ".
inline constexpr std::string_view kTitleClause = "recording:";
inline constexpr std::string_view kArtistClause = "artist:";
inline constexpr std::string_view kAlbumClause = "release:";
inline constexpr std::string_view kClauseJoin = " AND ";
// The recordings one search answer gives at most.
inline constexpr std::size_t kMaxRecordings = 10;
}  // namespace mb_search

// Recording lookup: /ws/2/recording/<id>?inc=artist-credits releases media&fmt=json.
namespace mb_recording_lookup {
inline constexpr std::string_view kEntity = "recording";
inline constexpr std::string_view kIncludeKey = "inc";
inline constexpr std::string_view kInclude = "artist-credits releases media";
inline constexpr std::string_view kFormatKey = "fmt";
inline constexpr std::string_view kFormat = "json";
inline constexpr std::uint64_t kAnswerLimitBytes = 2'097'152;  // 2 MiB
inline constexpr std::string_view kCachePrefix = "mb:recording:";
}  // namespace mb_recording_lookup

// Artist lookup: /ws/2/artist/<id>?inc=url-rels&fmt=json.
namespace mb_artist_lookup {
inline constexpr std::string_view kEntity = "artist";
inline constexpr std::string_view kIncludeKey = "inc";
inline constexpr std::string_view kInclude = "url-rels";
inline constexpr std::string_view kFormatKey = "fmt";
inline constexpr std::string_view kFormat = "json";
inline constexpr std::uint64_t kAnswerLimitBytes = 262'144;
inline constexpr std::string_view kCachePrefix = "mb:artist:";
}  // namespace mb_artist_lookup

}  // namespace zuno::online
