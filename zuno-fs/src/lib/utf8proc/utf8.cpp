/*
 * Walks UTF-8 text one code point at a time with utf8proc_iterate, which returns the number of
 * bytes used or a negative error. decode gives up at the first invalid sequence, while lossy marks
 * it and carries on.
 */
#include "lib/utf8proc/utf8.hpp"

#include <utf8proc.h>

namespace zuno::fs::utf8 {

std::optional<std::u32string> decode(std::string_view text) {
    std::u32string out;
    const auto* at = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    utf8proc_ssize_t left = static_cast<utf8proc_ssize_t>(text.size());
    while (left > 0) {
        utf8proc_int32_t cp = 0;
        utf8proc_ssize_t used = utf8proc_iterate(at, left, &cp);
        if (used <= 0 || cp < 0) {
            return std::nullopt;
        }
        out.push_back(static_cast<char32_t>(cp));
        at += used;
        left -= used;
    }
    return out;
}

std::string lossy(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    const auto* at = reinterpret_cast<const utf8proc_uint8_t*>(bytes.data());
    utf8proc_ssize_t left = static_cast<utf8proc_ssize_t>(bytes.size());
    while (left > 0) {
        utf8proc_int32_t cp = 0;
        utf8proc_ssize_t used = utf8proc_iterate(at, left, &cp);
        if (used <= 0 || cp < 0) {
            // Writes one U+FFFD for the byte at hand and tries again at the next: a lone FF gives
            // one mark, while a sequence cut short to E2 82 gives two.
            out += "\xEF\xBF\xBD";
            at += 1;
            left -= 1;
            continue;
        }
        out.append(reinterpret_cast<const char*>(at), static_cast<std::size_t>(used));
        at += used;
        left -= used;
    }
    return out;
}

}  // namespace zuno::fs::utf8
