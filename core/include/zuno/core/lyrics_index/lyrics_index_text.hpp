#pragma once
// The words a track's lyrics give the search index: the text `lyrics_get` shows by default,
// parsed, its lines' texts joined by line feeds (time tags, word timings and meta tags left
// out), at most 100,000 characters. Pure; blocking on a large text, so callers run it on the
// blocking pool.
#include <cstddef>
#include <string>
#include <vector>

#include "zuno/core/lyrics/track_lyrics.hpp"
#include "zuno/store/lyrics_store.hpp"

namespace zuno::core::lyrics_index {

// Unicode scalar values.
inline constexpr std::size_t kMaxIndexTextChars = 100'000;

// No rows, or a chosen text without lines, give the empty text. A parser that throws gives the
// empty text too (the throw is contained and logged).
std::string lyrics_index_text(std::vector<store::StoredLyricsRow> rows, lyrics::LyricsParser parse);
std::string lyrics_index_text(std::vector<store::StoredLyricsRow> rows);

}  // namespace zuno::core::lyrics_index
