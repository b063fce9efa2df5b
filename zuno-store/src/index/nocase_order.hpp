#pragma once
// SQLite's NOCASE collation, byte for byte: the ASCII letters compared without case, the first
// NUL byte of the shorter length ending the comparison as SQLite's own loop ends it there, then
// the shorter text first. The index sorts with it so that its orders are the statements' orders.
#include <string_view>

namespace zuno::store::index {

// Below zero, zero or above zero as `left` sorts before, with or after `right`.
int nocase_compare(std::string_view left, std::string_view right);

}  // namespace zuno::store::index
