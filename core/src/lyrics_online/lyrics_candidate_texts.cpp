/*
 * Builds the preview of a lyrics candidate and the title and artist to search with. Typed text
 * wins over the track's own tags, and typed text that is blank after trimming counts as not typed.
 */
#include "zuno/core/lyrics_online/lyrics_candidate_texts.hpp"

#include "zuno/domain/text/unicode.hpp"

namespace zuno::core::lyrics_online {

namespace {

// The typed text trimmed, when something is left.
std::optional<std::string> typed_search_text(const std::optional<std::string>& typed) {
    if (!typed) {
        return std::nullopt;
    }
    const std::string_view trimmed = domain::text::trim_white_space(*typed);
    if (trimmed.empty()) {
        return std::nullopt;
    }
    return std::string(trimmed);
}

}  // namespace

std::string lyrics_candidate_preview(const zuno::lyrics::Lyrics& lyrics) {
    std::string preview;
    std::size_t taken = 0;
    for (const auto& line : lyrics.lines) {
        if (taken == kPreviewLines) {
            break;
        }
        const std::string_view text = domain::text::trim_white_space(line.text);
        // Blank lines do not use up the preview's room: with room for two, the lines "", "A", " ",
        // "B" give "A" and "B" with one newline between them.
        if (text.empty()) {
            continue;
        }
        if (taken > 0) {
            preview += '\n';
        }
        preview += domain::text::first_code_points(text, kPreviewLineChars);
        ++taken;
    }
    return preview;
}

LyricsSearchTexts lyrics_search_texts(const std::optional<std::string>& typed_title,
                                      const std::optional<std::string>& typed_artist,
                                      const domain::Track& track) {
    LyricsSearchTexts texts;
    texts.title = typed_search_text(typed_title).value_or(track.title);
    if (auto artist = typed_search_text(typed_artist)) {
        texts.artist = std::move(*artist);
    } else if (!domain::text::trim_white_space(track.artist).empty()) {
        // The trim above is only a test for blank; the artist is passed on as stored. The album
        // artist steps in when this tag is blank.
        texts.artist = track.artist;
    } else if (track.album_artist) {
        texts.artist = *track.album_artist;
    }
    return texts;
}

}  // namespace zuno::core::lyrics_online
