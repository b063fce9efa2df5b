/*
 * Turns free text into a suggested file name by replacing unsuitable characters, trimming the ends
 * and limiting the length. Decoding goes code point by code point, so multi-byte characters are
 * copied whole.
 */
#include "zuno/core/dialogs/sanitize_file_name.hpp"

#include "zuno/domain/text/unicode.hpp"

namespace zuno::core::dialogs {
namespace {

namespace text = domain::text;

// The printable characters are those Windows forbids in file names, the slash among them.
bool is_unsafe_in_file_name(char32_t c) {
    switch (c) {
        case U'/':
        case U'\\':
        case U':':
        case U'*':
        case U'?':
        case U'<':
        case U'>':
        case U'|':
        case U'"':
            return true;
        default:
            return text::is_control(c);
    }
}

std::string_view trim_dots(std::string_view name) {
    while (name.starts_with('.')) {
        name.remove_prefix(1);
    }
    while (name.ends_with('.')) {
        name.remove_suffix(1);
    }
    return name;
}

}  // namespace

std::string sanitize_file_name(std::string_view name) {
    std::string replaced;
    replaced.reserve(name.size());
    for (std::size_t pos = 0; pos < name.size();) {
        const auto step = text::read_code_point(name, pos);
        if (is_unsafe_in_file_name(step.code_point)) {
            replaced += '_';
        } else if (!step.well_formed) {
            text::append_utf8(replaced, text::kReplacementCharacter);
        } else {
            replaced.append(name.substr(pos, step.length));
        }
        pos += step.length;
    }
    // The second white space trim removes what the dots had covered: ". Mix?. " becomes ". Mix_.
    // ", then ". Mix_.", then " Mix_" and at last "Mix_".
    const std::string_view trimmed =
        text::trim_white_space(trim_dots(text::trim_white_space(replaced)));
    std::string kept(text::first_code_points(trimmed, kSuggestedNameChars));
    return kept.empty() ? std::string("playlist") : kept;
}

}  // namespace zuno::core::dialogs
