#pragma once
// A stored track path as the inspector shows it, for display and copying only.
#include <cstddef>
#include <string>
#include <string_view>

namespace zuno::domain::text {

inline constexpr std::size_t kDisplayPathBudget = 4'096;

// The audio file's part of a CUE track's path (the rest of any other path), with every
// character that `clean_display_text` removes replaced by U+FFFD, then cut to 4,096 bytes as
// `clean_display_text` cuts. Never fails.
std::string display_file_path(std::string_view stored_path);

}  // namespace zuno::domain::text
