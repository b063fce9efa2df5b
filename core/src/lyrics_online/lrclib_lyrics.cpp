/*
 * Turns an LRCLIB record into lyrics the store can keep. Both text fields go through the same LRC
 * parser, the synced one first, and the parsed kind, not the field a text came from, decides how
 * it is stored.
 */
#include "zuno/core/lyrics_online/lrclib_lyrics.hpp"

#include "zuno/lyrics/parse.hpp"

namespace zuno::core::lyrics_online {
namespace {

std::optional<FoundLyrics> found_in(const std::optional<std::string>& text) {
    if (!text) {
        return std::nullopt;
    }
    auto parsed = zuno::lyrics::parse_lrc(*text);
    // A text the parser classes as None is treated like a missing one, so parse_lrclib_lyrics can
    // still move on to the plain field when the synced one holds nothing usable.
    if (parsed.kind == zuno::lyrics::LyricsKind::None) {
        return std::nullopt;
    }
    const auto kind = parsed.kind;
    return FoundLyrics{.content = *text,
                       .kind = kind,
                       .source = domain::LyricsSource::Online,
                       .lyrics = std::move(parsed)};
}

store::StoredLyricsKind stored_kind_of_found(zuno::lyrics::LyricsKind kind) {
    switch (kind) {
        case zuno::lyrics::LyricsKind::Synced:
            return store::StoredLyricsKind::Synced;
        case zuno::lyrics::LyricsKind::Word:
            return store::StoredLyricsKind::Word;
        // found_in never lets None through; it is listed here with Plain so that it still maps to
        // a stored kind.
        case zuno::lyrics::LyricsKind::Plain:
        case zuno::lyrics::LyricsKind::None:
            break;
    }
    return store::StoredLyricsKind::Plain;
}

}  // namespace

std::optional<FoundLyrics> parse_lrclib_lyrics(const zuno::online::LrclibRecord& record) {
    if (auto synced = found_in(record.synced_lyrics)) {
        return synced;
    }
    return found_in(record.plain_lyrics);
}

store::LyricsRecord online_lyrics_record(const FoundLyrics& found) {
    return store::LyricsRecord{.source = domain::LyricsSource::Online,
                               .kind = stored_kind_of_found(found.kind),
                               .content = found.content,
                               .file_mtime_ms = std::nullopt};
}

}  // namespace zuno::core::lyrics_online
