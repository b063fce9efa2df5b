#pragma once
// The one mapping of an OnlineError that ends an operation of the online features to the
// application's error: the error's message, severity warning, no context, and a code that
// depends on the kind alone. The features' own named mappings call this with their site.
#include <source_location>
#include <string_view>

#include "zuno/domain/app_error.hpp"
#include "zuno/online/client/online_error.hpp"

namespace zuno::online {

// The code of the kind ("ONLINE_DISABLED", "ONLINE_REQUEST_FAILED", ...).
std::string_view online_error_code(OnlineErrorKind kind) noexcept;

domain::AppError online_error_to_app_error(
    const OnlineError& error, std::source_location site = std::source_location::current());

}  // namespace zuno::online
