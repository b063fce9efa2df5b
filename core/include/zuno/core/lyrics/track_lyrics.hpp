#pragma once
// The lyrics a track shows, as `lyrics_get` answers them: the track must exist, its stored rows
// are read, the chosen text is parsed (only that one) and answered with its stored correction
// beside it, not applied. These block on the store and the parser: callers run them on the
// blocking pool.
#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>
#include <vector>

#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/domain/app_error.hpp"
#include "zuno/domain/lyrics_source.hpp"
#include "zuno/lyrics/track_lyrics.hpp"
#include "zuno/store/lyrics_store.hpp"

namespace zuno::core::lyrics {

inline constexpr std::string_view kLyricsLogTarget = "zuno_lib::lyrics";

using LyricsParser = zuno::lyrics::Lyrics (*)(std::string_view text);

// The choice over `rows` and the parse of the chosen text. A parse that throws is contained:
// the answer is then the empty one with no alternatives, and a warning is logged.
zuno::lyrics::TrackLyrics track_lyrics_of(std::vector<store::StoredLyricsRow> rows,
                                          std::optional<domain::LyricsSource> requested,
                                          LyricsParser parse);
zuno::lyrics::TrackLyrics track_lyrics_of(std::vector<store::StoredLyricsRow> rows,
                                          std::optional<domain::LyricsSource> requested);

// `find_track_by_id` (TRACK_NOT_FOUND, DB_FIND_TRACK_BY_ID_FAILED), then the rows
// (DB_FIND_TRACK_BY_ID_FAILED), then `track_lyrics_of`. The id is checked by the caller.
std::expected<zuno::lyrics::TrackLyrics, domain::AppError> load_track_lyrics(
    const catalog::CatalogStore& catalog, std::int64_t track_id,
    std::optional<domain::LyricsSource> requested);

}  // namespace zuno::core::lyrics
