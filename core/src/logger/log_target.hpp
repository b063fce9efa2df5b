#pragma once

#include <string_view>

namespace zuno::core::logger {

// The target the logger's own messages are written under.
inline constexpr std::string_view kLoggerTarget = "zuno_lib::logger";

}  // namespace zuno::core::logger
