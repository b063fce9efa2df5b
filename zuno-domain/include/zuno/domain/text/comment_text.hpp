#pragma once
// The inspector's multi-line text (a track's comment). Kept apart from strip_log_text, which
// drops carriage returns and a wider invisible set and never cuts.
#include <cstddef>
#include <string>
#include <string_view>

namespace zuno::domain::text {

inline constexpr std::size_t kCommentTextBudget = 8'192;

// Character by character: TAB and LF are kept; CR becomes LF, and an LF right after it is
// taken into that one LF; U+2028 and U+2029 become LF; every other character that
// `clean_display_text` removes is dropped. The result is then cut to `budget` bytes as
// `clean_display_text` cuts. Never fails.
std::string clean_comment_text(std::string_view text, std::size_t budget = kCommentTextBudget);

}  // namespace zuno::domain::text
