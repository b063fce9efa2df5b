/*
 * Turns an optional description into cleaned and trimmed text: absent or blank input gives an
 * empty optional, and input that is too long gives an error.
 */
#include "zuno/core/ipc/validate.hpp"
#include "zuno/core/playlists/playlists.hpp"
#include "zuno/domain/text/clean_display_text.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::core::playlists {

std::expected<std::optional<std::string>, domain::AppError> normalize_description(
    std::optional<std::string_view> description) {
    if (!description) {
        return std::optional<std::string>{};
    }
    // Checked on the raw input, before cleaning spends any work on it.
    if (auto capped = ipc::ensure_max_chars(*description, kDescriptionRawChars, "description");
        !capped) {
        return std::unexpected(std::move(capped.error()));
    }
    // No budget: line breaks and tabs are dropped, not replaced.
    const std::string cleaned = domain::clean_display_text(std::string(*description));
    const std::string_view trimmed = domain::text::trim_white_space(cleaned);
    if (trimmed.empty()) {
        return std::optional<std::string>{};
    }
    // This second limit counts code points after trimming, so surrounding white space does not use
    // it up.
    if (domain::text::count_code_points(trimmed) > kDescriptionChars) {
        return std::unexpected(ipc::invalid_argument("description"));
    }
    return std::optional<std::string>(trimmed);
}

}  // namespace zuno::core::playlists
