#pragma once
// The form of a cover's identifier: the name of its files in the cover store and its address on
// the `zuno` scheme.
#include <string_view>

namespace zuno::domain {

// Exactly 32 characters, each `0`-`9` or `a`-`f` (upper-case letters are refused). The empty
// text, which rows use for "no cover", is not a cover hash.
bool is_cover_hash(std::string_view text);

}  // namespace zuno::domain
