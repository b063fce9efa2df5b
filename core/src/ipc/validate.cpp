#include "zuno/core/ipc/validate.hpp"

#include <array>

#include <fmt/format.h>

#include "zuno/domain/text/clean_display_text.hpp"
#include "zuno/domain/utf8.hpp"
#include "zuno/store/folder_paths.hpp"

namespace zuno::core::ipc {
namespace {

constexpr std::size_t kLabelNameRawCap = 160;
constexpr std::size_t kLabelNameMax = 40;
constexpr std::size_t kPlaylistNameRawCap = 400;
constexpr std::size_t kPlaylistNameMax = 100;
constexpr std::size_t kGenreCap = 500;
constexpr std::int64_t kYearMax = 9999;
constexpr std::size_t kIdListHardCap = 50'000;
constexpr std::size_t kIdListMax = 5'000;
constexpr std::size_t kTrackIdsCap = 250'000;

constexpr std::array<std::string_view, 9> kLabelColors = {
    "red", "orange", "amber", "green", "teal", "blue", "violet", "pink", "gray"};

struct Decoded {
    std::int32_t cp;
    std::size_t length;
};
Decoded decode_at(std::string_view text, std::size_t at) {
    auto decoded = domain::utf8::decode_one(text, at);
    return {decoded.valid ? static_cast<std::int32_t>(decoded.code_point) : -1, decoded.length};
}

bool is_invisible(std::int32_t cp) {
    return cp == 0x00AD || cp == 0x061C || cp == 0x115F || cp == 0x1160 || cp == 0x180E ||
           (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x2028 && cp <= 0x202F) ||
           (cp >= 0x2060 && cp <= 0x206F) || cp == 0x2800 || cp == 0x3164 || cp == 0xFEFF;
}

bool is_white_space(std::int32_t cp) {
    return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
           (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F ||
           cp == 0x205F || cp == 0x3000;
}

std::expected<std::string, domain::AppError> validate_name(std::string_view label,
                                                           std::string_view raw,
                                                           std::size_t raw_cap,
                                                           std::size_t max_chars) {
    if (auto capped = ensure_max_chars(raw, raw_cap, label); !capped) {
        return std::unexpected(std::move(capped.error()));
    }
    auto cleaned = clean_name_text(raw);
    auto trimmed = trim_white_space(cleaned);
    if (trimmed.empty() || domain::count_chars(trimmed) > max_chars) {
        return std::unexpected(invalid_argument(label));
    }
    return std::string(trimmed);
}

}  // namespace

domain::AppError invalid_argument(std::string_view label) {
    return domain::AppError("IPC_INVALID_ARGUMENT", domain::Severity::Warning,
                            fmt::format("Invalid argument: {}", label));
}

std::expected<void, domain::AppError> ensure_max_chars(std::string_view text, std::size_t max_chars,
                                                       std::string_view label) {
    if (domain::count_chars(text) > max_chars) {
        return std::unexpected(invalid_argument(fmt::format("{} is too long", label)));
    }
    return {};
}

std::expected<void, domain::AppError> validate_folder_path(std::string_view path) {
    constexpr std::size_t kMaxFolderPathChars = 4096;
    if (domain::count_chars(path) > kMaxFolderPathChars || !store::normalize_folder_path(path)) {
        return std::unexpected(invalid_argument("folder path"));
    }
    return {};
}

std::string clean_name_text(std::string_view text) {
    std::string spaced(text);
    for (auto& c : spaced) {
        if (c == '\t' || c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    auto stripped = domain::clean_display_text(std::move(spaced));
    std::string out;
    out.reserve(stripped.size());
    for (std::size_t at = 0; at < stripped.size();) {
        auto d = decode_at(stripped, at);
        if (!is_invisible(d.cp)) {
            out.append(stripped, at, d.length);
        }
        at += d.length;
    }
    return out;
}

std::string_view trim_white_space(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        auto d = decode_at(text, begin);
        if (!is_white_space(d.cp)) {
            break;
        }
        begin += d.length;
    }
    std::size_t end = begin;
    for (std::size_t at = begin; at < text.size();) {
        auto d = decode_at(text, at);
        at += d.length;
        if (!is_white_space(d.cp)) {
            end = at;
        }
    }
    return text.substr(begin, end - begin);
}

std::expected<std::string, domain::AppError> validate_label_name(std::string_view raw) {
    return validate_name("label name", raw, kLabelNameRawCap, kLabelNameMax);
}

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

std::expected<void, domain::AppError> validate_genre_year_args(
    std::optional<std::string_view> genre, std::optional<std::int64_t> first_year,
    std::optional<std::int64_t> last_year) {
    if (genre) {
        if (auto capped = ensure_max_chars(*genre, kGenreCap, "genre"); !capped) {
            return capped;
        }
    }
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
        return std::unexpected(domain::AppError("SMART_RULES_INVALID", domain::Severity::Warning,
                                                checked.error().display()));
    }
    return {};
}

}  // namespace zuno::core::ipc
