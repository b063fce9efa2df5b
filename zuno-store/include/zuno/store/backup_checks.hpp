#pragma once
// Checks on values taken from a backup document before they are written: refused, never shortened.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zuno::store {

inline constexpr std::size_t kBackupTextMaxBytes = 4096;
inline constexpr std::int64_t kOneDayMs = 86'400'000;

// The text unchanged, or nothing when longer than 4096 bytes or holding a control character
// (below U+0020, or U+007F to U+009F).
std::optional<std::string> clean_text(std::string_view text);

// Trimmed; nothing when too long in bytes, holding a control character, empty after trimming, or
// longer than `max_chars` characters.
std::optional<std::string> clean_short_text(std::string_view text, std::size_t max_chars);

// Between 0 and one day after `now_ms`.
std::int64_t clamp_backup_time(std::int64_t time_ms, std::int64_t now_ms);

// The library's artists by name key (`collapse_whitespace` of the name), the lower id first.
using ArtistNameIndex = std::unordered_map<std::string, std::int64_t>;

std::optional<std::int64_t> find_artist_by_name_key(const ArtistNameIndex& index,
                                                    std::string_view name);

}  // namespace zuno::store
