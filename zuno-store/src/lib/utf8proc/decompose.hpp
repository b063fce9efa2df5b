#pragma once
// utf8proc's canonical decomposition and the combining-mark category.
#include <string>
#include <string_view>

namespace zuno::store::lib::utf8proc {

// The NFD form of valid UTF-8 text; the text itself when utf8proc refuses it.
std::string canonical_decomposition(std::string_view text);

// General category Mark (Mn, Mc, Me).
bool is_combining_mark(char32_t code_point) noexcept;

}  // namespace zuno::store::lib::utf8proc
