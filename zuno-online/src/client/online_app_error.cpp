/*
 * Turns an OnlineError into the application's error type, pairing a fixed code with the text from
 * online_error_message, at Warning severity.
 */
#include "zuno/online/client/online_app_error.hpp"

namespace zuno::online {

std::string_view online_error_code(OnlineErrorKind kind) noexcept {
    switch (kind) {
        case OnlineErrorKind::Disabled:
            return "ONLINE_DISABLED";
        case OnlineErrorKind::Unreachable:
            return "ONLINE_OFFLINE";
        case OnlineErrorKind::UrlRejected:
            return "ONLINE_URL_REJECTED";
        case OnlineErrorKind::RateLimited:
            return "ONLINE_RATE_LIMITED";
        case OnlineErrorKind::TooLarge:
            return "ONLINE_RESPONSE_TOO_LARGE";
        case OnlineErrorKind::Unreadable:
            return "ONLINE_RESPONSE_INVALID";
        // These three share one code, so only the message tells a timeout from a bad status.
        case OnlineErrorKind::Status:
        case OnlineErrorKind::Timeout:
        case OnlineErrorKind::Failed:
            return "ONLINE_REQUEST_FAILED";
    }
    // Reached only by a value outside the enum; leaving out a default lets the compiler warn when
    // a new kind has no case.
    return "ONLINE_REQUEST_FAILED";
}

domain::AppError online_error_to_app_error(const OnlineError& error, std::source_location site) {
    return domain::AppError(online_error_code(error.kind()), domain::Severity::Warning,
                            online_error_message(error), site);
}

}  // namespace zuno::online
