#pragma once
// The one rule for the text a track shows: the user's own text first whatever its timing, then
// any timed text before any plain one, and among texts of one timing a sidecar file before the
// file's tags before the online text. A requested source that has a row goes first. The export
// and the search index use the same choice.
#include <optional>
#include <vector>

#include "zuno/domain/lyrics_source.hpp"
#include "zuno/lyrics/track_lyrics.hpp"
#include "zuno/store/lyrics_store.hpp"

namespace zuno::core::lyrics {

// A stored kind as the kind of the same name.
zuno::lyrics::LyricsKind lyrics_kind_of(store::StoredLyricsKind kind);

struct LyricsChoice {
    std::optional<store::StoredLyricsRow> chosen;  // none for an empty list
    // Every row in the chosen order, as its source and stored kind; the chosen row first.
    std::vector<zuno::lyrics::LyricsAlternative> alternatives;
};

LyricsChoice choose_lyrics(std::vector<store::StoredLyricsRow> rows,
                           std::optional<domain::LyricsSource> requested);

}  // namespace zuno::core::lyrics
