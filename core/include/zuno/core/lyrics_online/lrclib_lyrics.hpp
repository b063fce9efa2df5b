#pragma once
// The lyrics text a record of the lyrics service gives: its synced text when the LRC parser
// finds lyrics in it, else its plain text on the same terms (so a plain text with time tags is
// kept as synced), else none. The instrumental flag plays no part.
#include <optional>
#include <string>

#include "zuno/domain/lyrics_source.hpp"
#include "zuno/lyrics/model.hpp"
#include "zuno/online/lrclib/lrclib_records.hpp"
#include "zuno/store/lyrics_store.hpp"

namespace zuno::core::lyrics_online {

struct FoundLyrics {
    std::string content;              // the chosen text of the record, unparsed
    zuno::lyrics::LyricsKind kind{};  // plain, synced or word, as the parser reported it
    domain::LyricsSource source = domain::LyricsSource::Online;
    zuno::lyrics::Lyrics lyrics;  // the parser's output
};

std::optional<FoundLyrics> parse_lrclib_lyrics(const zuno::online::LrclibRecord& record);

// The found text as the track's online row: its content and kind, source online, no file time.
store::LyricsRecord online_lyrics_record(const FoundLyrics& found);

}  // namespace zuno::core::lyrics_online
