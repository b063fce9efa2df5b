/*
 * Decodes the code point at one offset of a UTF-8 text through utf8proc.
 */
#include <utf8proc.h>

#include "zuno/domain/utf8.hpp"

namespace zuno::domain::utf8 {

Decoded decode_one(std::string_view text, std::size_t offset) noexcept {
    utf8proc_int32_t cp = 0;
    auto rest = static_cast<utf8proc_ssize_t>(text.size() - offset);
    auto n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + offset), rest,
                              &cp);
    // An ill-formed sequence gives the replacement character and length one, so decoding can
    // resume at the next byte.
    if (n <= 0) {
        return {U'\uFFFD', 1, false};
    }
    return {static_cast<char32_t>(cp), static_cast<std::size_t>(n), true};
}

}  // namespace zuno::domain::utf8
