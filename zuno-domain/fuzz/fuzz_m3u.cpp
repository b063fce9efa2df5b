// Fuzzes the playlist-file reader and the playlist text cleaners.
#include "fuzz_main.hpp"
#include "zuno/domain/m3u/m3u_playlist.hpp"
#include "zuno/domain/m3u/playlist_text.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace m3u = zuno::domain::m3u;
namespace text = zuno::domain::text;

namespace {

// A collapsed text: valid, within its limit, no separator at either end, no double space.
bool is_collapsed(const std::string& value, std::size_t limit) {
    // The empty test comes first because the code below reads the first character and calls
    // `back()`, which needs a non-empty string.
    if (value.empty() || !text::is_valid_utf8(value) || text::count_code_points(value) > limit ||
        value.find("  ") != std::string::npos) {
        return false;
    }
    // The first character is decoded whole, as a separator may take several bytes. Comparing just
    // the last byte with a space is enough there, since UTF-8 never uses that byte inside a longer
    // sequence.
    const auto first = text::read_code_point(value, 0).code_point;
    return !m3u::is_playlist_separator(first) && value.back() != ' ';
}

void check_optional(const std::optional<std::string>& value, std::size_t limit) {
    FUZZ_REQUIRE(!value || is_collapsed(*value, limit));
}

}  // namespace

void check_input(std::string_view bytes) {
    const auto parsed = m3u::parse_m3u(bytes);
    // One NUL byte anywhere must make the parse fail with `NotText`; `!parsed` is tested first
    // because `error()` may be read only when there is no value.
    if (bytes.find('\0') != std::string_view::npos) {
        FUZZ_REQUIRE(!parsed && parsed.error() == m3u::M3uError::NotText);
    }
    if (parsed) {
        FUZZ_REQUIRE(!parsed->entries.empty());
        FUZZ_REQUIRE(parsed->entries.size() <= m3u::kMaxEntries);
        // The flag must be the exact opposite of UTF-8 validity, judged after a leading byte order
        // mark: "caf\xE9" is not valid UTF-8, so it must be set.
        FUZZ_REQUIRE(
            parsed->legacy_encoding !=
            text::is_valid_utf8(bytes.starts_with("\xEF\xBB\xBF") ? bytes.substr(3) : bytes));
        check_optional(parsed->name, m3u::kMaxNameChars);
        // Starting at 0 with a strict comparison means lines count from 1, entries keep file order
        // and no two share a line.
        std::size_t last_line = 0;
        for (const m3u::M3uEntry& entry : parsed->entries) {
            FUZZ_REQUIRE(entry.line > last_line);
            last_line = entry.line;
            FUZZ_REQUIRE(!entry.target.text.empty());
            FUZZ_REQUIRE(entry.target.text.size() <= m3u::kMaxLineBytes);
            FUZZ_REQUIRE(text::is_valid_utf8(entry.target.text));
            FUZZ_REQUIRE(entry.target.text.find('\n') == std::string::npos);
            // A zero duration must be reported as absent.
            FUZZ_REQUIRE(!entry.duration_secs || *entry.duration_secs != 0);
            check_optional(entry.artist, m3u::kMaxEntryTextChars);
            check_optional(entry.title, m3u::kMaxEntryTextChars);
        }
    }
    // The cleaners on the raw text: one line out, and collapsing twice changes nothing.
    const std::string some = text::utf8_lossy(bytes.substr(0, 2'048));
    // The cut at 2,048 bytes can split a character, hence the lossy decoding before the cleaners
    // run.
    const std::string once = m3u::collapse_playlist_text(some, 300);
    FUZZ_REQUIRE(m3u::collapse_playlist_text(once, 300) == once);
    FUZZ_REQUIRE(once.empty() || is_collapsed(once, 300));
    const std::string line = m3u::single_line_text(some);
    FUZZ_REQUIRE(line.find_first_of("\r\n") == std::string::npos);
    const std::string path = m3u::path_line_text(some);
    FUZZ_REQUIRE(path.find_first_of("\r\n") == std::string::npos);
    FUZZ_REQUIRE(path.find("\u2028") == std::string::npos);
}
