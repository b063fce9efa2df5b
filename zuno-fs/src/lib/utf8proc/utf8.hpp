#pragma once
// UTF-8 decoding through utf8proc.
#include <optional>
#include <string>
#include <string_view>

namespace zuno::fs::utf8 {

// The code points of `text`, or nothing when it is not valid UTF-8.
std::optional<std::u32string> decode(std::string_view text);

// `bytes` with every invalid sequence replaced by U+FFFD.
std::string lossy(std::string_view bytes);

}  // namespace zuno::fs::utf8
