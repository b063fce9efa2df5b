#pragma once
// The cleaner for crash details, contact mail and diagnostics texts: invisible formatting
// characters are dropped and control characters (tab, line feed and carriage return included)
// become spaces. Kept apart from strip_log_text: the two treat control characters differently.
#include <string>
#include <string_view>

namespace zuno::domain {

// Never longer than the input in characters; invalid UTF-8 becomes U+FFFD.
std::string strip_invisible_chars(std::string_view text);

}  // namespace zuno::domain
