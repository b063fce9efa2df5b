#pragma once
// The cleaner for text that the interface sends to the log: tab and line feed stay, the line
// and paragraph separators and NEL become line feeds, every other control character and the
// invisible formatting characters are removed. Kept apart from strip_invisible_chars: the two
// treat control characters differently.
#include <string>
#include <string_view>

namespace zuno::domain {

// Never fails and never shortens the visible text; invalid UTF-8 becomes U+FFFD.
std::string strip_log_text(std::string_view text);

}  // namespace zuno::domain
