#pragma once
// Display-text cleaning shared by every list and name that goes to the front end.
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

namespace zuno::domain {

inline constexpr std::size_t kNoTextBudget = std::numeric_limits<std::size_t>::max();

// Removes the control characters (U+0000..U+001F, U+007F..U+009F) and the bidirectional and
// separator marks (U+061C, U+200E, U+200F, U+2028..U+202E, U+2066..U+2069); a text holding none
// of them is returned as it came. Then, when the result is longer than `budget` bytes, cuts it
// at the last character boundary at or before byte `budget - 3` (0 when the budget is below 3)
// and appends "…", so it never exceeds a budget of 3 or more. Never fails.
std::string clean_display_text(std::string text, std::size_t budget = kNoTextBudget);

// The budget cut alone: a text longer than `budget` bytes is cut at the last character boundary
// at or before byte `budget - 3` (0 when the budget is below 3) and given "…"; a text within the
// budget is returned as it came.
std::string cut_to_byte_budget(std::string text, std::size_t budget);

// One clean line, in place: every tab, line feed and carriage return becomes one space, the
// characters `clean_display_text` removes are removed (no budget), and White_Space is trimmed
// at both ends.
void clean_single_line_text(std::string& text);

// Whether `cp` is one of the characters `clean_display_text` removes.
bool is_display_control_char(char32_t cp);

}  // namespace zuno::domain
