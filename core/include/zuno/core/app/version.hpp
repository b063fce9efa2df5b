#pragma once
#include <string_view>

namespace zuno::core::app {

// The program's own version.
inline constexpr std::string_view kVersion = "0.1.6";

}  // namespace zuno::core::app
