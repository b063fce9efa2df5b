/*
 * Wraps utf8proc's C calls for decomposing text and spotting combining marks, keeping its types
 * and its heap buffer out of callers' sight.
 */
#include "lib/utf8proc/decompose.hpp"

#include <cstdlib>
#include <memory>

#include <utf8proc.h>

namespace zuno::store::lib::utf8proc {

namespace {

// utf8proc_map allocates its result with malloc, so the buffer must go back through free, not
// delete.
struct FreeBuffer {
    void operator()(utf8proc_uint8_t* p) const noexcept { std::free(p); }
};

utf8proc_category_t category(char32_t code_point) noexcept {
    return utf8proc_category(static_cast<utf8proc_int32_t>(code_point));
}

}  // namespace

std::string canonical_decomposition(std::string_view text) {
    utf8proc_uint8_t* raw = nullptr;
    const auto length =
        utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                     static_cast<utf8proc_ssize_t>(text.size()), &raw,
                     static_cast<utf8proc_option_t>(UTF8PROC_DECOMPOSE | UTF8PROC_STABLE));
    // Owned before the length is checked, so the buffer is freed on each return and if building
    // the string throws.
    std::unique_ptr<utf8proc_uint8_t, FreeBuffer> owned(raw);
    if (length < 0)
        return std::string(text);
    return std::string(reinterpret_cast<const char*>(raw), static_cast<std::size_t>(length));
}

bool is_combining_mark(char32_t code_point) noexcept {
    const auto c = category(code_point);
    return c == UTF8PROC_CATEGORY_MN || c == UTF8PROC_CATEGORY_MC || c == UTF8PROC_CATEGORY_ME;
}

}  // namespace zuno::store::lib::utf8proc
