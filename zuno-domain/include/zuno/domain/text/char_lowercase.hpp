#pragma once
// Lowercasing character by character, for matching names and titles: every character becomes its
// full lowercase mapping with no context rule (a capital sigma is always U+03C3) and no case
// folding ("Straße" and "STRASSE" stay different).
#include <string>
#include <string_view>

namespace zuno::domain::text {

// The simple lowercase mapping of each code point, and U+0130 as "i" followed by U+0307. Ill-formed
// bytes are kept as they are.
std::string lowercase_each_char(std::string_view text);
// The same, appended to `out`.
void append_lowercase_each_char(std::string& out, std::string_view text);

// The text split at runs of White_Space, the empty pieces dropped and the rest joined with single
// spaces (U+0020); letter case is kept.
std::string join_white_space_runs(std::string_view text);

}  // namespace zuno::domain::text
