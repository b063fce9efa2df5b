#pragma once
#include <string>
#include <string_view>

namespace zuno::domain {

// The text split at runs of White_Space, the empty pieces dropped, the rest joined with single
// spaces and lowercased with the full Unicode mapping: the key under which names and titles are
// matched. An all-white-space text gives the empty text.
std::string collapse_whitespace(std::string_view text);

}  // namespace zuno::domain
