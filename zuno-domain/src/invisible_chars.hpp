/*
 * Tests one code point against a fixed set, first the single values in the switch and then the
 * ranges, without tables or state.
 */
#pragma once
// The invisible formatting characters that both text cleaners drop.

namespace zuno::domain {

constexpr bool is_invisible_format_char(char32_t c) {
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
    // Both ends of a range belong to it: U+200F matches, U+2010 does not.
    return (c >= 0x180B && c <= 0x180F) || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) ||
           (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xFFF0 && c <= 0xFFFB) ||
           (c >= 0xE0000 && c <= 0xE0FFF);
}

}  // namespace zuno::domain
