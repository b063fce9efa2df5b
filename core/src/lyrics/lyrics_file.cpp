/*
 * Turns a lyrics file into a store record marked as the user's own text. read_lyrics_file checks
 * the extension, reads the file under a size cap and checks for UTF-8, then passes the bytes to
 * lyrics_row_from_file_text, where the parser decides the kind. The first step that fails ends the
 * chain with its own refusal, so a wrong name costs no read.
 */
#include "zuno/core/lyrics/lyrics_file.hpp"

#include <optional>
#include <string>

#include "zuno/domain/text/unicode.hpp"
#include "zuno/fs/checked_read.hpp"
#include "zuno/lyrics/parse.hpp"

namespace zuno::core::lyrics {

namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Folds only A to Z, whatever the locale. `lower` must already be in lower case, since only `text`
// is folded.
bool equals_ascii_folded(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != lower[i]) {
            return false;
        }
    }
    return true;
}

std::optional<store::StoredLyricsKind> stored_kind_of(zuno::lyrics::LyricsKind kind) {
    switch (kind) {
        case zuno::lyrics::LyricsKind::Plain:
            return store::StoredLyricsKind::Plain;
        case zuno::lyrics::LyricsKind::Synced:
            return store::StoredLyricsKind::Synced;
        case zuno::lyrics::LyricsKind::Word:
            return store::StoredLyricsKind::Word;
        case zuno::lyrics::LyricsKind::None:
            // None has no stored counterpart, and the empty result makes the caller refuse the
            // file.
            break;
    }
    return std::nullopt;
}

}  // namespace

bool has_lyrics_file_extension(const std::filesystem::path& path) {
    const std::string name = path.filename().native();
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    const auto dot = name.rfind('.');
    // A dot at the start does not begin an extension, so ".lrc" is refused. Only the part after
    // the last dot counts: "song.en.LRC" passes, and "song." has an empty extension that matches
    // neither.
    if (dot == std::string::npos || dot == 0) {
        return false;
    }
    const std::string_view extension = std::string_view(name).substr(dot + 1);
    return domain::text::is_valid_utf8(extension) &&
           (equals_ascii_folded(extension, "lrc") || equals_ascii_folded(extension, "txt"));
}

LyricsFileResult lyrics_row_from_file_text(std::string_view bytes, LyricsParser parse) {
    // The mark is dropped before parsing, so neither the parser nor the stored content sees it.
    if (bytes.starts_with(kUtf8ByteOrderMark)) {
        bytes.remove_prefix(kUtf8ByteOrderMark.size());
    }
    // The parser is used only to learn the kind; the row stores the text itself, tags included, to
    // be parsed again when shown.
    const auto kind = stored_kind_of(parse(bytes).kind);
    if (!kind) {
        return std::unexpected(lyrics_file_refusal::kNoLyrics);
    }
    store::LyricsRecord row;
    row.source = domain::LyricsSource::User;
    row.kind = *kind;
    row.content = std::string(bytes);
    return row;
}

LyricsFileResult lyrics_row_from_file_text(std::string_view bytes) {
    return lyrics_row_from_file_text(bytes, &zuno::lyrics::parse_lrc);
}

LyricsFileResult read_lyrics_file(const std::filesystem::path& path, LyricsParser parse) {
    if (!has_lyrics_file_extension(path)) {
        return std::unexpected(lyrics_file_refusal::kWrongExtension);
    }
    auto bytes = fs::read_file_capped(path, kLyricsFileByteLimit);
    if (!bytes) {
        return std::unexpected(lyrics_file_refusal::kUnreadable);
    }
    // Checked here because lyrics_row_from_file_text takes its bytes as they are.
    if (!domain::text::is_valid_utf8(*bytes)) {
        return std::unexpected(lyrics_file_refusal::kNotUtf8);
    }
    return lyrics_row_from_file_text(*bytes, parse);
}

LyricsFileResult read_lyrics_file(const std::filesystem::path& path) {
    return read_lyrics_file(path, &zuno::lyrics::parse_lrc);
}

}  // namespace zuno::core::lyrics
