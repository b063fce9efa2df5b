/*
 * Gives the readable text for an OnlineError and for the reason an address was refused. The texts
 * carry at most a reason, a status or a byte limit, never the address or response content. Both
 * switches do without a default, so the compiler can warn about a new kind, and the return after
 * each covers a value outside the enum.
 */
#include "zuno/online/client/online_error.hpp"

#include <fmt/format.h>

namespace zuno::online {

std::string_view url_refusal_text(UrlRefusal reason) noexcept {
    switch (reason) {
        case UrlRefusal::OnlyHttps:
            return "only https is allowed";
        case UrlRefusal::Credentials:
            return "credentials in the address are not allowed";
        case UrlRefusal::CustomPort:
            return "a custom port is not allowed";
        case UrlRefusal::NoHost:
            return "the address has no host";
        case UrlRefusal::HostNotAllowed:
            return "this host is not one Zuno talks to";
        case UrlRefusal::InvalidAddress:
            return "not a valid address";
        case UrlRefusal::PathSegment:
            return "a path segment is not allowed";
    }
    return "not a valid address";
}

std::string online_error_message(const OnlineError& error) {
    switch (error.kind()) {
        case OnlineErrorKind::Disabled:
            return "online features are switched off";
        case OnlineErrorKind::Unreachable:
            return "the service could not be reached";
        case OnlineErrorKind::UrlRejected:
            // reason() is read without a test, so an error of this kind must carry one; the same
            // holds for status_code() and limit() below.
            return fmt::format("the address is not allowed: {}", url_refusal_text(*error.reason()));
        case OnlineErrorKind::Status:
            return fmt::format("the service answered with status {}", *error.status_code());
        case OnlineErrorKind::Timeout:
            return "the request timed out";
        case OnlineErrorKind::RateLimited:
            return "the service asked Zuno to slow down";
        case OnlineErrorKind::TooLarge:
            return fmt::format("the response is larger than {} bytes", *error.limit());
        case OnlineErrorKind::Unreadable:
            return "the response could not be read";
        case OnlineErrorKind::Failed:
            return "the request failed";
    }
    return "the request failed";
}

}  // namespace zuno::online
