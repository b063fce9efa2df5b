/*
 * Turns the user's rows into one lyrics text: plain if no row has a start time, LRC if all have
 * one, refused if only some do. Sizes are checked on the rows as sent, on the cleaned lines and on
 * the finished text. That text is then parsed again and must give back the same lines, so a row
 * that the parser would read as something else is refused.
 */
#include "zuno/core/lyrics/user_lines_to_text.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "zuno/lyrics/parse.hpp"
#include "zuno/lyrics/write.hpp"

namespace zuno::core::lyrics {

namespace {

using zuno::lyrics::LyricsKind;
using zuno::lyrics::UserLyricsLine;

// Runs before any text is copied, so oversized input is turned away early. Sizes are in bytes, and
// a value exactly at a limit passes.
std::optional<UserLyricsError> check_sent_sizes(std::span<const UserLyricsLine> rows) {
    if (rows.size() > kMaxUserRows) {
        return UserLyricsError::TooLarge;
    }
    std::size_t total = 0;
    for (const auto& row : rows) {
        if (row.text.size() > kMaxUserRowBytes) {
            return UserLyricsError::TooLarge;
        }
        total += row.text.size();
    }
    if (total > kMaxUserBytes) {
        return UserLyricsError::TooLarge;
    }
    return std::nullopt;
}

// Empty rows before the first text and at the end go, and a run of them becomes one.
std::vector<std::string> kept_plain_rows(std::vector<std::string> texts) {
    std::vector<std::string> kept;
    for (auto& text : texts) {
        // An empty row is kept only straight after a row with text: "", "a", "", "", "b", ""
        // becomes "a", "", "b", "", and the loop below removes the last one.
        if (!text.empty() || (!kept.empty() && !kept.back().empty())) {
            kept.push_back(std::move(text));
        }
    }
    while (!kept.empty() && kept.back().empty()) {
        kept.pop_back();
    }
    return kept;
}

std::string joined_lines(const std::vector<std::string>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            out += '\n';
        }
        out += lines[i];
    }
    return out;
}

// The parsed text must hold exactly `expected`, line by line, as text of `kind`.
bool reads_back_as(std::string_view text, LyricsKind kind,
                   const std::vector<std::string_view>& expected) {
    const auto parsed = zuno::lyrics::parse_lrc(text);
    // The kind is compared too, since a plain row shaped like a time tag could make the parser
    // take the text as timed.
    if (parsed.kind != kind || parsed.lines.size() != expected.size()) {
        return false;
    }
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (parsed.lines[i].text != expected[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string_view user_lyrics_error_text(UserLyricsError error) {
    static constexpr std::array<std::string_view, 4> kTexts = {
        "lyrics are empty", "lyrics are too large", "lyrics are partly synced",
        "a line looks like a lyrics tag"};
    // The enum value is the index, so the texts must follow the enum's order and a new value needs
    // an entry here.
    return kTexts[static_cast<std::size_t>(error)];
}

std::expected<UserLyricsText, UserLyricsError> user_lines_to_text(
    std::span<const UserLyricsLine> rows) {
    if (auto refused = check_sent_sizes(rows)) {
        return std::unexpected(*refused);
    }
    std::vector<std::string> texts;
    texts.reserve(rows.size());
    // One text for each row, in the same order; the timed branch pairs texts[i] with rows[i].
    for (const auto& row : rows) {
        texts.push_back(zuno::lyrics::lrc_line_text(row.text));
    }
    // all_of is true for an empty range, so no rows at all is Empty too, as are timed rows without
    // text.
    if (std::all_of(texts.begin(), texts.end(), [](const auto& t) { return t.empty(); })) {
        return std::unexpected(UserLyricsError::Empty);
    }
    if (std::any_of(texts.begin(), texts.end(),
                    [](const auto& t) { return t.size() > kMaxUserLineBytes; })) {
        return std::unexpected(UserLyricsError::TooLarge);
    }
    const auto timed = static_cast<std::size_t>(std::count_if(
        rows.begin(), rows.end(), [](const auto& row) { return row.start_ms.has_value(); }));
    // Of 10 rows, 0 or 10 may be timed; 1 to 9 are refused.
    if (timed != 0 && timed != rows.size()) {
        return std::unexpected(UserLyricsError::PartlySynced);
    }

    UserLyricsText out;
    std::vector<std::string_view> expected;
    if (timed == 0) {
        const auto kept = kept_plain_rows(std::move(texts));
        out.text = joined_lines(kept);
        out.kind = store::StoredLyricsKind::Plain;
        if (out.text.size() > kMaxUserTextBytes) {
            return std::unexpected(UserLyricsError::TooLarge);
        }
        // These are views into `kept`, which must outlive the check.
        expected.assign(kept.begin(), kept.end());
        if (!reads_back_as(out.text, LyricsKind::Plain, expected)) {
            return std::unexpected(UserLyricsError::LooksLikeTag);
        }
        return out;
    }

    std::vector<zuno::lyrics::LrcLine> lines;
    lines.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The value is present, because all rows are timed once the plain branch has returned.
        // Empty rows are not dropped here as they are in plain text.
        const std::uint32_t start = *rows[i].start_ms;
        if (start > kMaxUserStartMs) {
            return std::unexpected(UserLyricsError::TooLarge);
        }
        // Rounds down to hundredths of a second: 12,345 ms becomes 12,340.
        lines.push_back({start - start % 10, texts[i]});
    }
    // Sorted after rounding, and stably: rows sent at 12,345 and then 12,341 both stand at 12,340
    // and keep the order they were sent in.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const auto& a, const auto& b) { return a.start_ms < b.start_ms; });
    out.text = zuno::lyrics::write_lrc(lines);
    out.kind = store::StoredLyricsKind::Synced;
    if (out.text.size() > kMaxUserTextBytes) {
        return std::unexpected(UserLyricsError::TooLarge);
    }
    // Taken after the sort, so the expected lines follow the written order and the views stay on
    // the right strings.
    for (const auto& line : lines) {
        expected.push_back(line.text);
    }
    if (!reads_back_as(out.text, LyricsKind::Synced, expected)) {
        return std::unexpected(UserLyricsError::LooksLikeTag);
    }
    return out;
}

}  // namespace zuno::core::lyrics
