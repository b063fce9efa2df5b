#pragma once
// ICU's full lower-case mapping under the root locale, over UTF-8 in and out.
#include <string>
#include <string_view>

namespace zuno::domain::lib::icu {

// `text` must be valid UTF-8.
std::string to_lower_root(std::string_view text);

}  // namespace zuno::domain::lib::icu
