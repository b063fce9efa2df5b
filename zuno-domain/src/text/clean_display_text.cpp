/*
 * Removes control and text-direction characters from text meant for display and cuts the result to
 * a number of bytes, ending it with an ellipsis. Cleaning runs before cutting, so removed
 * characters use up none of the budget.
 */
#include "zuno/domain/text/clean_display_text.hpp"

#include "zuno/domain/text/unicode.hpp"

namespace zuno::domain {
namespace {

constexpr std::string_view kEllipsis = "\u2026";

// Whether the step is a well-formed character that the cleaner removes.
bool removed(const text::Utf8Step& step) {
    // Ill-formed bytes are not counted as removable, so they stay in the text.
    return step.well_formed && is_display_control_char(step.code_point);
}

bool holds_display_control(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const auto step = text::read_code_point(text, at);
        if (removed(step)) {
            return true;
        }
        at += step.length;
    }
    return false;
}

}  // namespace

bool is_display_control_char(char32_t cp) {
    return cp <= 0x1F || (cp >= 0x7F && cp <= 0x9F) || cp == 0x061C || cp == 0x200E ||
           cp == 0x200F || (cp >= 0x2028 && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069);
}

std::string clean_display_text(std::string text, std::size_t budget) {
    // The text is scanned first so that the usual case, with nothing to remove, skips the second
    // string.
    if (holds_display_control(text)) {
        std::string cleaned;
        cleaned.reserve(text.size());
        for (std::size_t at = 0; at < text.size();) {
            const auto step = text::read_code_point(text, at);
            if (!removed(step)) {
                cleaned.append(text, at, step.length);
            }
            at += step.length;
        }
        text = std::move(cleaned);
    }
    return cut_to_byte_budget(std::move(text), budget);
}

void clean_single_line_text(std::string& text) {
    for (char& c : text) {
        // Done before cleaning, which would delete these characters and join the words: "a\tb"
        // becomes "a b", not "ab".
        if (c == '\t' || c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    auto cleaned = clean_display_text(std::move(text));
    const auto trimmed = text::trim_white_space(cleaned);
    text.assign(trimmed.data(), trimmed.size());
}

std::string cut_to_byte_budget(std::string text, std::size_t budget) {
    if (text.size() <= budget) {
        return text;
    }
    // Three bytes are set aside for the ellipsis. Twelve ASCII letters with a budget of 10 keep 7
    // and end at exactly 10 bytes; a cut inside a character moves back to its start.
    auto keep = text::cut_to_bytes(text, budget < 3 ? 0 : budget - 3).size();
    text.resize(keep);
    text += kEllipsis;
    return text;
}

}  // namespace zuno::domain
