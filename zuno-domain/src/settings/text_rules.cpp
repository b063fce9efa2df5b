/*
 * Small text checks for settings values, built on the shared Unicode helpers.
 */
#include "zuno/domain/settings/text_rules.hpp"

#include "zuno/domain/text/unicode.hpp"

namespace zuno::domain::settings_text {

std::size_t code_points(std::string_view text) {
    return text::count_code_points(text);
}

bool has_control(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const text::Utf8Step step = text::read_code_point(text, pos);
        // Malformed bytes are stepped over, not reported as control characters.
        if (step.well_formed && text::is_control(step.code_point)) {
            return true;
        }
        pos += step.length;
    }
    return false;
}

std::string_view trim_white_space(std::string_view text) {
    return text::trim_white_space(text);
}

// An empty text counts as blank too.
bool is_blank(std::string_view text) {
    return text::trim_white_space(text).empty();
}

// Only ASCII passes, so the byte limit `max` equals a character limit; "my-id_1" is accepted, "My
// id" is not.
bool is_plain_id(std::string_view text, std::size_t max) {
    if (text.empty() || text.size() > max) {
        return false;
    }
    for (char c : text) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) {
            return false;
        }
    }
    return true;
}

}  // namespace zuno::domain::settings_text
