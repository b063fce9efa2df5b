/*
 * Checks command arguments and reports a breach as a warning-level AppError, with
 * IPC_INVALID_ARGUMENT as the code except for smart rules. The page checks are built from the
 * smaller ones and stop at the first failure, so a caller sees one error at a time. Most functions
 * only pass or refuse, but the name and color checks return the text to use from then on in place
 * of the raw input. Nothing is kept between calls.
 */
#include "zuno/core/ipc/validate.hpp"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "zuno/domain/text/clean_display_text.hpp"
#include "zuno/domain/text/invisible_chars.hpp"
#include "zuno/domain/text/unicode.hpp"
#include "zuno/domain/theme/theme_rules.hpp"
#include "zuno/store/folder_paths.hpp"

namespace zuno::core::ipc {
namespace {

// A raw cap bounds the input before cleaning, and the matching max bounds what is left afterwards.
// A label name of 150 code points, 120 of them removed by cleaning, passes the cap of 160 and
// then, with 30 left, the max of 40.
constexpr std::size_t kLabelNameRawCap = 160;
constexpr std::size_t kLabelNameMax = 40;
constexpr std::size_t kPlaylistNameRawCap = 400;
constexpr std::size_t kPlaylistNameMax = 100;
constexpr std::size_t kGenreCap = 500;
constexpr std::size_t kQueryCap = 200;
constexpr std::uint8_t kRatingMax = 10;
constexpr std::size_t kLabelIdsMax = 16;
constexpr std::int64_t kYearMax = 9999;
// The hard cap is tested before the ids are walked, so an oversized list costs no loop. The lower
// kIdListMax applies in validate_id_list alone.
constexpr std::size_t kIdListHardCap = 50'000;
constexpr std::size_t kIdListMax = 5'000;
constexpr std::size_t kTrackIdsCap = 250'000;

constexpr std::array<std::string_view, 9> kLabelColors = {
    "red", "orange", "amber", "green", "teal", "blue", "violet", "pink", "gray"};

// Caps, cleans, trims, then measures. The cap comes first so that the cleaning work stays bounded
// however long the input is.
std::expected<std::string, domain::AppError> validate_name(std::string_view label,
                                                           std::string_view raw,
                                                           std::size_t raw_cap,
                                                           std::size_t max_chars) {
    if (auto capped = ensure_max_chars(raw, raw_cap, label); !capped) {
        return std::unexpected(std::move(capped.error()));
    }
    auto cleaned = clean_name_text(raw);
    auto trimmed = domain::text::trim_white_space(cleaned);
    // The length is counted in code points, not bytes, and after trimming. A name made only of
    // spaces ends up empty here and is refused.
    if (trimmed.empty() || domain::text::count_code_points(trimmed) > max_chars) {
        return std::unexpected(invalid_argument(label));
    }
    return std::string(trimmed);
}

}  // namespace

domain::AppError invalid_argument(std::string_view label) {
    return domain::AppError("IPC_INVALID_ARGUMENT", domain::Severity::Warning,
                            fmt::format("Invalid argument: {}", label));
}

// The limit is inclusive: 200 code points pass a cap of 200 and 201 fail. The label becomes part
// of the message, as in "Invalid argument: query is too long".
std::expected<void, domain::AppError> ensure_max_chars(std::string_view text, std::size_t max_chars,
                                                       std::string_view label) {
    if (domain::text::count_code_points(text) > max_chars) {
        return std::unexpected(invalid_argument(fmt::format("{} is too long", label)));
    }
    return {};
}

std::expected<void, domain::AppError> validate_folder_path(std::string_view path) {
    constexpr std::size_t kMaxFolderPathChars = 4096;
    // Length is tested first, so an overlong path never reaches the normalizer. The normalized
    // form serves only as a yes or no and is dropped; the caller still holds the path as it was
    // given.
    if (domain::text::count_code_points(path) > kMaxFolderPathChars ||
        !store::normalize_folder_path(path)) {
        return std::unexpected(invalid_argument("folder path"));
    }
    return {};
}

std::string clean_name_text(std::string_view text) {
    std::string spaced(text);
    // Tabs and line breaks become spaces before any character is stripped, so that words they
    // separate don't run together. The swap is one for one: "\r\n" turns into two spaces.
    for (auto& c : spaced) {
        if (c == '\t' || c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    auto stripped = domain::clean_display_text(std::move(spaced));
    std::string out;
    out.reserve(stripped.size());
    for (std::size_t at = 0; at < stripped.size();) {
        const auto step = domain::text::read_code_point(stripped, at);
        // Only well-formed code points are tested for being invisible. Malformed bytes are copied
        // as they stand, and the step length moves past them so the loop goes on.
        if (!step.well_formed || !domain::text::is_name_invisible_char(step.code_point)) {
            out.append(stripped, at, step.length);
        }
        at += step.length;
    }
    return out;
}

std::expected<std::string, domain::AppError> validate_label_name(std::string_view raw) {
    return validate_name("label name", raw, kLabelNameRawCap, kLabelNameMax);
}

// Returns the entry from the constant table, not a view of raw, so the result stays valid after
// the request text is gone. The match is exact: "Red" is refused.
std::expected<std::string_view, domain::AppError> validate_label_color(std::string_view raw) {
    for (auto color : kLabelColors) {
        if (raw == color) {
            return color;
        }
    }
    return std::unexpected(invalid_argument("label color"));
}

std::expected<std::string, domain::AppError> validate_playlist_name(std::string_view label,
                                                                    std::string_view raw) {
    return validate_name(label, raw, kPlaylistNameRawCap, kPlaylistNameMax);
}

// Absent arguments are skipped. The order of the years is tested only when both are given: 2000 to
// 2000 passes, and 2001 to 2000 fails as "year range".
std::expected<void, domain::AppError> validate_genre_year_args(
    std::optional<std::string_view> genre, std::optional<std::int64_t> first_year,
    std::optional<std::int64_t> last_year) {
    if (genre) {
        if (auto capped = ensure_max_chars(*genre, kGenreCap, "genre"); !capped) {
            return capped;
        }
    }
    // Each bound is checked alone first, with 0 and 9999 both allowed, so a year out of range is
    // reported as "year" before the two are compared.
    for (const auto& year : {first_year, last_year}) {
        if (year && (*year < 0 || *year > kYearMax)) {
            return std::unexpected(invalid_argument("year"));
        }
    }
    if (first_year && last_year && *first_year > *last_year) {
        return std::unexpected(invalid_argument("year range"));
    }
    return {};
}

std::expected<void, domain::AppError> validate_id(std::int64_t id, std::string_view label) {
    if (id < 1) {
        return std::unexpected(invalid_argument(label));
    }
    return {};
}

std::expected<void, domain::AppError> check_theme_id_argument(std::string_view id) {
    if (!domain::is_theme_id(id)) {
        return std::unexpected(invalid_argument("theme id"));
    }
    return {};
}

// Offset 0 and kMaxWindowOffset itself are both accepted. The limit must lie between 1 and
// max_limit, so a request for zero rows is an error, not an empty page.
std::expected<void, domain::AppError> validate_window(std::int64_t offset, std::int64_t limit,
                                                      std::int64_t max_limit) {
    if (offset < 0 || offset > kMaxWindowOffset) {
        return std::unexpected(invalid_argument("offset"));
    }
    if (limit < 1 || limit > max_limit) {
        return std::unexpected(invalid_argument("limit"));
    }
    return {};
}

std::expected<void, domain::AppError> validate_track_filter(const domain::TrackFilterDto& filter) {
    if (filter.text) {
        if (auto capped = ensure_max_chars(*filter.text, kQueryCap, "query"); !capped) {
            return capped;
        }
    }
    if (filter.genre) {
        if (auto capped = ensure_max_chars(*filter.genre, kGenreCap, "genre"); !capped) {
            return capped;
        }
    }
    if (filter.root_id && *filter.root_id < 1) {
        return std::unexpected(invalid_argument("root id"));
    }
    if (filter.folder) {
        if (auto path = validate_folder_path(filter.folder->rel_path); !path) {
            return path;
        }
    }
    for (const auto& year : {filter.year_min, filter.year_max}) {
        if (year && (*year < 0 || *year > kYearMax)) {
            return std::unexpected(invalid_argument("year"));
        }
    }
    if (filter.rating_min && *filter.rating_min > kRatingMax) {
        return std::unexpected(invalid_argument("rating"));
    }
    // An empty list passes and means no label is named. Sixteen ids are accepted and seventeen
    // refused, and the size test spares the walk over a longer list.
    if (filter.label_ids.size() > kLabelIdsMax ||
        std::ranges::any_of(filter.label_ids, [](std::int64_t id) { return id < 1; })) {
        return std::unexpected(invalid_argument("label ids"));
    }
    return {};
}

std::expected<void, domain::AppError> validate_track_page_args(const domain::TrackPageArgs& args,
                                                               std::int64_t max_limit) {
    // The filter goes before the window, so when both are wrong the filter's error is the one
    // returned.
    if (auto filter = validate_track_filter(args.filter); !filter) {
        return filter;
    }
    return validate_window(args.offset, args.limit, max_limit);
}

std::expected<void, domain::AppError> validate_album_page_args(const domain::AlbumPageArgs& args) {
    if (args.text) {
        if (auto capped = ensure_max_chars(*args.text, kQueryCap, "query"); !capped) {
            return capped;
        }
    }
    if (auto checked = validate_genre_year_args(args.genre, args.year_min, args.year_max);
        !checked) {
        return checked;
    }
    return validate_window(args.offset, args.limit, kMaxPageLimit);
}

std::expected<void, domain::AppError> validate_artist_page_args(
    const domain::ArtistPageArgs& args) {
    if (args.text) {
        if (auto capped = ensure_max_chars(*args.text, kQueryCap, "query"); !capped) {
            return capped;
        }
    }
    // Artist pages have no year arguments; passing nullopt twice leaves only the genre cap in
    // force.
    if (auto checked = validate_genre_year_args(args.genre, std::nullopt, std::nullopt); !checked) {
        return checked;
    }
    return validate_window(args.offset, args.limit, kMaxPageLimit);
}

// An empty list passes here, unlike in validate_id_list, so callers must cope with having no ids.
std::expected<void, domain::AppError> validate_collection_ids(std::span<const std::int64_t> ids) {
    if (ids.size() > kIdListHardCap) {
        return std::unexpected(invalid_argument("too many ids"));
    }
    for (auto id : ids) {
        if (id < 1) {
            return std::unexpected(invalid_argument("id"));
        }
    }
    return {};
}

std::expected<void, domain::AppError> validate_label_ids(std::span<const std::int64_t> ids) {
    constexpr std::size_t kMaxLabelIds = 100;
    if (ids.size() > kMaxLabelIds) {
        return std::unexpected(invalid_argument("label ids"));
    }
    for (auto id : ids) {
        if (id < 1) {
            return std::unexpected(invalid_argument("label ids"));
        }
    }
    return {};
}

// The order of the tests decides the error: 60,000 ids give "too many ids", 6,000 ids with a 0
// among them give "id", and 6,000 valid ids or none at all give "ids".
std::expected<void, domain::AppError> validate_id_list(std::span<const std::int64_t> ids) {
    if (ids.size() > kIdListHardCap) {
        return std::unexpected(invalid_argument("too many ids"));
    }
    for (auto id : ids) {
        if (id < 1) {
            return std::unexpected(invalid_argument("id"));
        }
    }
    if (ids.empty() || ids.size() > kIdListMax) {
        return std::unexpected(invalid_argument("ids"));
    }
    return {};
}

std::expected<void, domain::AppError> validate_track_ids(std::span<const std::int64_t> ids) {
    if (ids.size() > kTrackIdsCap) {
        return std::unexpected(invalid_argument("too many track ids"));
    }
    for (auto id : ids) {
        if (id < 1) {
            return std::unexpected(invalid_argument("track id"));
        }
    }
    return {};
}

std::expected<void, domain::AppError> validate_smart_rules(const domain::SmartRules& rules) {
    auto checked = domain::validate_rules(rules);
    if (!checked) {
        // Smart rules get their own code and carry the rule checker's text, so this failure can be
        // told apart from a plain bad argument.
        return std::unexpected(domain::AppError("SMART_RULES_INVALID", domain::Severity::Warning,
                                                checked.error().display()));
    }
    return {};
}

}  // namespace zuno::core::ipc
