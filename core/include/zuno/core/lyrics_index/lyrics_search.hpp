#pragma once
// The lyrics search over the index: off answers "not enabled" without touching the database;
// on, every word of the query becomes one quoted prefix term (nothing else of the query reaches
// the full-text syntax), all terms required, best match first, with the count of tracks not
// indexed yet. Blocking on the reader pool: callers run it on the blocking pool.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "zuno/core/lyrics_index/lyrics_index.hpp"
#include "zuno/domain/app_error.hpp"
#include "zuno/domain/lyrics_search.hpp"

namespace zuno::core::lyrics_index {

inline constexpr std::size_t kMaxLyricsQueryChars = 200;
inline constexpr std::uint32_t kDefaultLyricsHits = 50;
inline constexpr std::uint32_t kMaxLyricsHits = 200;

// The effective number of hits: absent 50, then clamped into 1 to 200.
std::int64_t lyrics_hit_limit(std::optional<std::uint32_t> limit);

// The query's words as the full-text expression, terms joined by one space; empty when the
// query has no word that gives a term.
std::string lyrics_match_text(std::string_view query);

// The query's length is checked by the caller. DB_SEARCH_FAILED when the search fails,
// DB_FIND_TRACK_BY_ID_FAILED when the count does; no partial answer.
std::expected<domain::LyricsSearchDto, domain::AppError> search_lyrics(
    const LyricsIndexHandle& handle, std::string_view query, std::optional<std::uint32_t> limit);

}  // namespace zuno::core::lyrics_index
