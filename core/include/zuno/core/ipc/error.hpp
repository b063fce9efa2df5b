#pragma once
// Turning a failed command's AppError into the call's rejection value, logged once.
#include <nlohmann/json.hpp>

#include "zuno/domain/app_error.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::core::ipc {

inline constexpr std::string_view kErrorTarget = "zuno_lib::error";

// ERROR for critical and high, WARN for warning, INFO for low.
domain::log::Level log_level_for(domain::Severity severity);

// Logs the error (target `zuno_lib::error`; the message, then code, severity, site, source) and
// returns the wire object {code, context (only when present), message, severity}.
nlohmann::ordered_json to_ipc_error(domain::AppError error);

}  // namespace zuno::core::ipc
