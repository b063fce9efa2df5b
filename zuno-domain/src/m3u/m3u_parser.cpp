/*
 * Parses the bytes of an M3U file into a playlist in one pass over its lines. The bytes are
 * decoded first, then each trimmed line is taken as blank, too long, a "#" line or an entry. What
 * an #EXTINF line says waits in pending until the next entry takes it; blank lines and other "#"
 * lines leave it waiting. The result is an error when the bytes hold a NUL or when no entry was
 * kept.
 */
#include "zuno/domain/m3u/m3u_playlist.hpp"
#include "zuno/domain/m3u/playlist_text.hpp"
#include "zuno/domain/text/ascii_case.hpp"
#include "zuno/domain/text/legacy_text.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::domain::m3u {
namespace {

constexpr std::string_view kExtInf = "#EXTINF:";
constexpr std::string_view kPlaylist = "#PLAYLIST:";
constexpr std::string_view kNameSplit = " - ";

struct PendingInfo {
    std::optional<std::string> artist;
    std::optional<std::string> title;
    std::optional<std::uint32_t> duration_secs;
};

std::optional<std::string> non_empty(std::string text) {
    if (text.empty()) {
        return std::nullopt;
    }
    return text;
}

// The leading run of ASCII digits as whole seconds; none for no digits, overflow or 0.
std::optional<std::uint32_t> read_duration(std::string_view text) {
    std::uint64_t value = 0;
    std::size_t digits = 0;
    for (; digits < text.size() && text[digits] >= '0' && text[digits] <= '9'; ++digits) {
        value = value * 10 + static_cast<std::uint64_t>(text[digits] - '0');
        // Checked after each digit, so value is at most UINT32_MAX before the next step and the
        // 64-bit product cannot wrap.
        if (value > UINT32_MAX) {
            return std::nullopt;
        }
    }
    if (digits == 0 || value == 0) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

PendingInfo read_extinf(std::string_view rest) {
    const std::size_t comma = rest.find(',');
    PendingInfo info;
    // Without a comma, substr(0, npos) takes the whole rest as the duration. A leading "-" is no
    // digit, so "-1" gives no duration.
    info.duration_secs = read_duration(text::trim_white_space(rest.substr(0, comma)));
    if (comma == std::string_view::npos) {
        return info;
    }
    const std::string_view names = text::trim_white_space(rest.substr(comma + 1));
    // The first " - " splits: "A - B - C" gives the artist "A" and the title "B - C".
    const std::size_t split = names.find(kNameSplit);
    if (split == std::string_view::npos) {
        info.title = non_empty(collapse_playlist_text(names, kMaxEntryTextChars));
    } else {
        info.artist = non_empty(collapse_playlist_text(names.substr(0, split), kMaxEntryTextChars));
        info.title = non_empty(
            collapse_playlist_text(names.substr(split + kNameSplit.size()), kMaxEntryTextChars));
    }
    return info;
}

}  // namespace

std::expected<M3uPlaylist, M3uError> parse_m3u(std::string_view bytes) {
    // Looks at the raw bytes, so UTF-16 text with ASCII characters is refused too: each of those
    // has a zero byte.
    if (bytes.find('\0') != std::string_view::npos) {
        return std::unexpected(M3uError::NotText);
    }
    const text::DecodedText decoded =
        text::decode_user_text(bytes, text::UnassignedBytes::SameCodePoint);
    // A view into decoded, which must therefore live until the loop is done.
    const std::string_view content = decoded.text;

    M3uPlaylist playlist;
    playlist.legacy_encoding = decoded.legacy_encoding;
    std::optional<PendingInfo> pending;
    std::size_t line_number = 0;
    for (std::size_t start = 0; start <= content.size();) {
        const std::size_t feed = content.find('\n', start);
        const std::string_view line = text::trim_white_space(content.substr(
            start, feed == std::string_view::npos ? std::string_view::npos : feed - start));
        ++line_number;
        // Without another newline, start becomes size + 1 and ends the loop. A text that ends in a
        // newline gets one last empty line, which is skipped.
        start = feed == std::string_view::npos ? content.size() + 1 : feed + 1;

        if (line.empty()) {
            continue;
        }
        if (line.size() > kMaxLineBytes) {
            ++playlist.skipped_long_lines;
            // The long line may have been the entry this info belongs to, so a later entry must
            // not inherit it.
            pending.reset();
            continue;
        }
        if (line.starts_with('#')) {
            if (text::starts_with_ascii_ci(line, kExtInf)) {
                // A second #EXTINF before the entry replaces the first one whole, even where it
                // says less.
                pending = read_extinf(line.substr(kExtInf.size()));
            } else if (text::starts_with_ascii_ci(line, kPlaylist) && !playlist.name) {
                // A #PLAYLIST line without usable text leaves name unset, so a later one can still
                // fill it.
                playlist.name =
                    non_empty(collapse_playlist_text(line.substr(kPlaylist.size()), kMaxNameChars));
            }
            continue;
        }
        if (playlist.entries.size() >= kMaxEntries) {
            ++playlist.dropped_entries;
            pending.reset();
            continue;
        }
        M3uEntry entry;
        entry.target = classify_entry_line(line);
        entry.line = line_number;
        if (pending) {
            entry.artist = std::move(pending->artist);
            entry.title = std::move(pending->title);
            entry.duration_secs = pending->duration_secs;
            pending.reset();
        }
        playlist.entries.push_back(std::move(entry));
    }
    if (playlist.entries.empty()) {
        return std::unexpected(M3uError::Empty);
    }
    return playlist;
}

}  // namespace zuno::domain::m3u
