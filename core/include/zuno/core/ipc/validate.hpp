#pragma once
// Argument checks that command bodies run right after decoding and before any work. Each one
// returns the value to use (names: the cleaned text, which is what gets stored) or the argument
// error: IPC_INVALID_ARGUMENT, severity warning, "Invalid argument: " + a fixed label. Lengths
// count Unicode scalar values; every "at most" bound is inclusive.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "zuno/domain/album_rows.hpp"
#include "zuno/domain/app_error.hpp"
#include "zuno/domain/artist_rows.hpp"
#include "zuno/domain/smart_rules.hpp"
#include "zuno/domain/track_page_args.hpp"
#include "zuno/store/store.hpp"

namespace zuno::core::ipc {

// The argument error for `label`; its site is this module, whichever command checks.
domain::AppError invalid_argument(std::string_view label);

// Fails with "<label> is too long" when `text` (as received) has more than `max_chars`.
std::expected<void, domain::AppError> ensure_max_chars(std::string_view text, std::size_t max_chars,
                                                       std::string_view label);

// TAB, LF and CR become spaces; control and direction marks go; the invisible characters of
// names (text::is_name_invisible_char) go. Inner runs of spaces stay; nothing is case-folded.
// Never fails.
std::string clean_name_text(std::string_view text);

// Raw cap 160, cleaned and trimmed 1 to 40 characters.
std::expected<std::string, domain::AppError> validate_label_name(std::string_view raw);
// One of red, orange, amber, green, teal, blue, violet, pink, gray, exactly.
std::expected<std::string_view, domain::AppError> validate_label_color(std::string_view raw);
// `label` is "playlist name" or "folder name"; raw cap 400, cleaned and trimmed 1 to 100.
std::expected<std::string, domain::AppError> validate_playlist_name(std::string_view label,
                                                                    std::string_view raw);
// At most 4,096 characters, and a path the store's folder normaliser accepts (relative, no
// control characters, no "." or ".." component). The path itself is not changed.
std::expected<void, domain::AppError> validate_folder_path(std::string_view path);
// Genre at most 500 characters; each year 0 to 9999; first year not after the last.
std::expected<void, domain::AppError> validate_genre_year_args(
    std::optional<std::string_view> genre, std::optional<std::int64_t> first_year,
    std::optional<std::int64_t> last_year);
// An id of a stored row: 1 or more; below 1 is "Invalid argument: " + `label` ("track id",
// "playlist id", "folder id", "root id", ...). The catalogue passes "track id" for every id it
// is given, the album page's album id included.
std::expected<void, domain::AppError> validate_id(std::int64_t id, std::string_view label);

// A theme id given to a command: 1 to 64 bytes of a-z, 0-9 and "-", not starting with "-";
// otherwise "Invalid argument: theme id". Checked before any path is made from it.
std::expected<void, domain::AppError> check_theme_id_argument(std::string_view id);

// The bounds of a window of a list: `offset` 0 to kMaxWindowOffset, `limit` 1 to the command's
// own largest limit.
inline constexpr std::int64_t kMaxWindowOffset = 10'000'000;
inline constexpr std::int64_t kMaxPageLimit = 500;    // a page of rows
inline constexpr std::int64_t kMaxIdsLimit = 10'000;  // the ids of a list
// "offset" first, then "limit".
std::expected<void, domain::AppError> validate_window(std::int64_t offset, std::int64_t limit,
                                                      std::int64_t max_limit);

// The track list's filter, in this order: "query is too long" (text over 200 characters),
// "genre is too long" (over 500), "root id" (below 1), "folder path" (validate_folder_path,
// checked with or without a root), "year" (yearMin, then yearMax, outside 0 to 9999), "rating"
// (over 10), "label ids" (more than 16, or one below 1). A first year after the last passes:
// the list is then empty. The commands check the window after it.
std::expected<void, domain::AppError> validate_track_filter(const domain::TrackFilterDto& filter);
// What `tracks_page` (kMaxPageLimit) and `tracks_ids` (kMaxIdsLimit) check before any query:
// the filter, then the window.
std::expected<void, domain::AppError> validate_track_page_args(const domain::TrackPageArgs& args,
                                                               std::int64_t max_limit);
// The albums screen's request: "query is too long", then validate_genre_year_args ("genre is
// too long", "year", "year range"), then the window with kMaxPageLimit.
std::expected<void, domain::AppError> validate_album_page_args(const domain::AlbumPageArgs& args);
// The artists screen's request: "query is too long", "genre is too long", then the window with
// kMaxPageLimit.
std::expected<void, domain::AppError> validate_artist_page_args(const domain::ArtistPageArgs& args);

// The id lists of likes, ratings and label assignment: at most 50,000 ("too many ids", tested
// first), each at least 1 ("id"); an empty list passes (the command then answers at once).
std::expected<void, domain::AppError> validate_collection_ids(std::span<const std::int64_t> ids);
// The label ids a label assignment puts on or takes off: at most 100, each at least 1; either
// failure is "label ids".
std::expected<void, domain::AppError> validate_label_ids(std::span<const std::int64_t> ids);
// The metadata override commands' ids: at most 50,000 ("too many ids"), each at least 1 ("id"),
// 1 to 5,000 of them ("ids").
std::expected<void, domain::AppError> validate_id_list(std::span<const std::int64_t> ids);
// At most 250,000 ids ("too many track ids"), each at least 1 ("track id"); empty passes.
std::expected<void, domain::AppError> validate_track_ids(std::span<const std::int64_t> ids);

// The rules document's own check; a failure is SMART_RULES_INVALID (warning) with the rules
// error's text as the message, no "Invalid argument: " prefix.
std::expected<void, domain::AppError> validate_smart_rules(const domain::SmartRules& rules);

}  // namespace zuno::core::ipc
