#pragma once
// The five sets of invisible characters. They are different on purpose and each is used for one
// kind of text only:
// - report text (log lines, crash details, contact mail, diagnostics) loses every formatting
//   character that could hide or disguise content: variation selectors, Mongolian free variation
//   selectors, interlinear annotation marks, tag characters;
// - a name the user typed (label, playlist, playlist folder) loses the characters that look
//   blank or take no room, so that two names that read the same are the same; it keeps the
//   variation selectors that emoji need, and drops the line separators and the Braille blank;
// - a theme's name (and the file name shown for a theme import) refuses or loses the controls and
//   the characters that format text invisibly, tag characters included;
// - a metadata override text refuses the controls, the zero-width space, the direction marks,
//   embeddings, overrides and isolates, the invisible operators and the byte order mark; it keeps
//   the zero-width joiner and non-joiner that some scripts and emoji need;
// - text that goes to or comes from an online service (query fields, names read from answers,
//   lyrics) loses the controls, the bidirectional controls and the invisible format characters;
//   it keeps the variation selectors and unassigned code points such as U+2065.
#include "zuno/domain/text/unicode.hpp"

namespace zuno::domain::text {

// Dropped from report text by strip_log_text and strip_invisible_chars.
constexpr bool is_report_invisible_char(char32_t c) noexcept {
    switch (c) {
        case 0x00AD:
        case 0x034F:
        case 0x061C:
        case 0x115F:
        case 0x1160:
        case 0x17B4:
        case 0x17B5:
        case 0x3164:
        case 0xFEFF:
        case 0xFFA0:
            return true;
        default:
            break;
    }
    return (c >= 0x180B && c <= 0x180F) || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) ||
           (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xFFF0 && c <= 0xFFFB) ||
           (c >= 0xE0000 && c <= 0xE0FFF);
}

// Dropped from a user-typed name when it is cleaned.
constexpr bool is_name_invisible_char(char32_t c) noexcept {
    switch (c) {
        case 0x00AD:
        case 0x061C:
        case 0x115F:
        case 0x1160:
        case 0x180E:
        case 0x2800:
        case 0x3164:
        case 0xFEFF:
            return true;
        default:
            break;
    }
    return (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) ||
           (c >= 0x2060 && c <= 0x206F);
}

// Refused in a theme's name (controls included), removed from a theme import's file name.
constexpr bool is_theme_text_invisible_char(char32_t c) noexcept {
    switch (c) {
        case 0x00AD:
        case 0x034F:
        case 0x061C:
        case 0x115F:
        case 0x1160:
        case 0x180E:
        case 0x2800:
        case 0x3164:
        case 0xFEFF:
        case 0xFFA0:
            return true;
        default:
            break;
    }
    return c <= 0x1F || (c >= 0x7F && c <= 0x9F) || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064) ||
           (c >= 0x2066 && c <= 0x206F) || (c >= 0xFFF9 && c <= 0xFFFB) ||
           (c >= 0xE0000 && c <= 0xE007F);
}

// Refused in a metadata override text.
constexpr bool is_override_text_refused_char(char32_t c) noexcept {
    return c <= 0x1F || (c >= 0x7F && c <= 0x9F) || c == 0x200B || c == 0x200E || c == 0x200F ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064) ||
           (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

// The invisible format characters of online text (no controls, no bidirectional controls).
constexpr bool is_online_invisible_format_char(char32_t c) noexcept {
    switch (c) {
        case 0x00AD:
        case 0x034F:
        case 0x115F:
        case 0x1160:
        case 0x180E:
        case 0x3164:
        case 0xFEFF:
        case 0xFFA0:
            return true;
        default:
            break;
    }
    return (c >= 0x200B && c <= 0x200D) || (c >= 0x2060 && c <= 0x2064) ||
           (c >= 0x206A && c <= 0x206F) || (c >= 0xFFF9 && c <= 0xFFFB) ||
           (c >= 0xE0000 && c <= 0xE007F);
}

// Dropped from online text: the C0 and C1 controls, the bidirectional controls and the invisible
// format characters. The online normalisers look at white space and line breaks first, so the
// controls among those are not dropped but turned into spaces or breaks.
constexpr bool is_online_invisible_char(char32_t c) noexcept {
    return is_control(c) || c == 0x061C || c == 0x200E || c == 0x200F ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) ||
           is_online_invisible_format_char(c);
}

}  // namespace zuno::domain::text
