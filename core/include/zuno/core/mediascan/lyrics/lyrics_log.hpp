#pragma once
#include <string_view>

namespace zuno::core::mediascan::lyrics {

// The log target of the lyrics steps of a file read.
inline constexpr std::string_view kLyricsTarget = "zuno_lib::mediascan::lyrics";

}  // namespace zuno::core::mediascan::lyrics
