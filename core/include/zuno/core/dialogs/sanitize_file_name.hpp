#pragma once
// The file name a save dialog suggests for something the user named: characters that no file
// system accepts in a name, and control characters, become "_"; white space and dots are
// trimmed from both ends; at most 80 characters stay; nothing left gives "playlist". Without
// the extension.
#include <string>
#include <string_view>

namespace zuno::core::dialogs {

inline constexpr std::size_t kSuggestedNameChars = 80;

std::string sanitize_file_name(std::string_view name);

}  // namespace zuno::core::dialogs
