/*
 * Decides which texts, times and artist names from a backup can be used. Texts are refused whole,
 * never repaired: too many bytes or a control character gives no value. Times are instead pulled
 * into range, and names are looked up by a normalised key.
 */
#include "zuno/store/backup_checks.hpp"

#include <limits>

#include "zuno/domain/collapse_whitespace.hpp"
#include "zuno/domain/text/char_lowercase.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::store {
namespace {

// Control characters by code point; C1 controls are the two-byte sequences C2 80 to C2 9F.
bool has_control_character(std::string_view text) {
    // C2 85 is refused and C2 A0 passes; a C2 at the very end has no next byte to test.
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F)
            return true;
        if (byte == 0xC2 && i + 1 < text.size()) {
            auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9F)
                return true;
        }
    }
    return false;
}

}  // namespace

std::optional<std::string> clean_text(std::string_view text) {
    if (text.size() > kBackupTextMaxBytes || has_control_character(text))
        return std::nullopt;
    return std::string(text);
}

std::optional<std::string> clean_short_text(std::string_view text, std::size_t max_chars) {
    // Control characters are tested before trimming, so a trailing tab or newline refuses the text
    // instead of being trimmed off.
    if (text.size() > kBackupTextMaxBytes || has_control_character(text))
        return std::nullopt;
    auto trimmed = domain::text::trim_white_space(text);
    if (trimmed.empty() || domain::text::count_code_points(trimmed) > max_chars)
        return std::nullopt;
    return std::string(trimmed);
}

std::int64_t clamp_backup_time(std::int64_t time_ms, std::int64_t now_ms) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    // Subtracting from the maximum avoids overflow when `now_ms` lies within a day of it.
    std::int64_t upper = now_ms > kMax - kOneDayMs ? kMax : now_ms + kOneDayMs;
    if (time_ms < 0)
        return 0;
    if (time_ms > upper)
        return upper;
    return time_ms;
}

std::optional<std::int64_t> find_artist_by_name_key(const ArtistNameIndex& index,
                                                    std::string_view name) {
    if (index.empty())
        return std::nullopt;
    // The index's keys must have been made with this same function, or names will not match.
    auto it = index.find(domain::collapse_whitespace(name));
    if (it == index.end())
        return std::nullopt;
    return it->second;
}

}  // namespace zuno::store
