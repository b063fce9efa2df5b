/*
 * Reads the value of a cue command, quoted or a single bare word, dropping control characters and
 * limiting its length; an empty value counts as none.
 */
#include "text/words.hpp"
#include "zuno/domain/cue/cue_sheet.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::domain::cue {

std::optional<std::string> read_cue_value(std::string_view argument) {
    std::string_view raw = text::trim_white_space(argument);
    if (raw.empty()) {
        return std::nullopt;
    }
    if (raw.front() == '"') {
        raw.remove_prefix(1);
        // Text after the closing quote is ignored: "One Two" x gives One Two, while the same words
        // unquoted give One.
        raw = raw.substr(0, raw.find('"'));  // no closing quote: to the end
    } else {
        raw = text::split_first_word(raw).head;
    }
    std::string cleaned;
    cleaned.reserve(raw.size());
    std::size_t kept = 0;
    // Dropped control characters do not count toward the limit.
    for (std::size_t pos = 0; pos < raw.size() && kept < kMaxValueChars;) {
        const text::Utf8Step step = text::read_code_point(raw, pos);
        if (!text::is_control(step.code_point)) {
            cleaned.append(raw.substr(pos, step.length));
            ++kept;
        }
        pos += step.length;
    }
    // Trimmed again, since quotes can enclose outer spaces.
    const std::string_view trimmed = text::trim_white_space(cleaned);
    if (trimmed.empty()) {
        return std::nullopt;
    }
    return std::string(trimmed);
}

}  // namespace zuno::domain::cue
