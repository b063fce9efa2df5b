/*
 * Pins down what callers and users see of an online error: its text, its code, the datum it
 * carries and the application error made from it. Tables of expected values drive the text tests,
 * so a changed message, code or kind order fails there by name. The data tests then show that an
 * error is a self-contained value that can be copied to another thread. The last test follows an
 * error into the application's own error type, which also records where the conversion was asked
 * for.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <source_location>
#include <string>
#include <thread>
#include <type_traits>

#include "zuno/online/client/online_app_error.hpp"
#include "zuno/online/client/online_error.hpp"

namespace zuno::online {
namespace {

// Rules out members such as std::string, so a copy is a plain copy of bytes and cannot fail for
// lack of memory.
static_assert(std::is_trivially_copyable_v<OnlineError>, "an error owns no memory");

TEST(OnlineErrorText, EachKindHasItsTextAndCode) {
    // Codes are coarser than kinds: Status, Timeout and Failed share ONLINE_REQUEST_FAILED, so a
    // code cannot be turned back into a kind.
    const struct {
        OnlineError error;
        OnlineErrorKind kind;
        const char* message;
        const char* code;
    } cases[] = {
        {OnlineError::disabled(), OnlineErrorKind::Disabled, "online features are switched off",
         "ONLINE_DISABLED"},
        {OnlineError::unreachable(), OnlineErrorKind::Unreachable,
         "the service could not be reached", "ONLINE_OFFLINE"},
        {OnlineError::url_rejected(UrlRefusal::HostNotAllowed), OnlineErrorKind::UrlRejected,
         "the address is not allowed: this host is not one Zuno talks to", "ONLINE_URL_REJECTED"},
        {OnlineError::status(404), OnlineErrorKind::Status, "the service answered with status 404",
         "ONLINE_REQUEST_FAILED"},
        {OnlineError::timeout(), OnlineErrorKind::Timeout, "the request timed out",
         "ONLINE_REQUEST_FAILED"},
        {OnlineError::rate_limited(), OnlineErrorKind::RateLimited,
         "the service asked Zuno to slow down", "ONLINE_RATE_LIMITED"},
        {OnlineError::too_large(1048576), OnlineErrorKind::TooLarge,
         "the response is larger than 1048576 bytes", "ONLINE_RESPONSE_TOO_LARGE"},
        {OnlineError::unreadable(), OnlineErrorKind::Unreadable, "the response could not be read",
         "ONLINE_RESPONSE_INVALID"},
        {OnlineError::failed(), OnlineErrorKind::Failed, "the request failed",
         "ONLINE_REQUEST_FAILED"},
    };
    // The rows must stand in the order of the enum's values, starting at 0. A kind added in the
    // middle needs its row at the same place, or every later row fails the order check.
    int position = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<int>(c.error.kind()), position++) << c.message << ": kind order";
        EXPECT_EQ(c.error.kind(), c.kind) << c.message;
        EXPECT_EQ(online_error_message(c.error), c.message);
        EXPECT_EQ(fmt::format("{}", c.error), c.message) << "the display form is the message";
        EXPECT_EQ(online_error_code(c.error.kind()), c.code) << c.message;
    }
}

TEST(OnlineErrorText, NumbersArePlainDecimalAndEveryReasonHasItsText) {
    EXPECT_EQ(online_error_message(OnlineError::status(200)),
              "the service answered with status 200");
    // The largest 16-bit value, and below it the largest 64-bit one: both must print in full,
    // without a sign or grouping marks.
    EXPECT_EQ(online_error_message(OnlineError::status(65535)),
              "the service answered with status 65535");
    EXPECT_EQ(online_error_message(OnlineError::too_large(0)),
              "the response is larger than 0 bytes");
    EXPECT_EQ(online_error_message(OnlineError::too_large(18446744073709551615ull)),
              "the response is larger than 18446744073709551615 bytes");

    const struct {
        UrlRefusal reason;
        const char* text;
    } reasons[] = {
        {UrlRefusal::OnlyHttps, "only https is allowed"},
        {UrlRefusal::Credentials, "credentials in the address are not allowed"},
        {UrlRefusal::CustomPort, "a custom port is not allowed"},
        {UrlRefusal::NoHost, "the address has no host"},
        {UrlRefusal::HostNotAllowed, "this host is not one Zuno talks to"},
        {UrlRefusal::InvalidAddress, "not a valid address"},
        {UrlRefusal::PathSegment, "a path segment is not allowed"},
    };
    // The refusal's own text is appended to one fixed prefix, so the table holds only the part
    // that differs.
    for (const auto& r : reasons) {
        EXPECT_EQ(online_error_message(OnlineError::url_rejected(r.reason)),
                  std::string("the address is not allowed: ") + r.text);
    }
}

// Only the kinds with data answer it, and each keeps exactly what it was made with.
TEST(OnlineErrorData, EachKindKeepsOnlyItsOwnDatum) {
    // Asking for a datum the kind does not have gives an empty optional, not a zero that could
    // pass for a real status or limit.
    const auto status = OnlineError::status(404);
    EXPECT_EQ(status.status_code(), 404);
    EXPECT_FALSE(status.limit().has_value());
    EXPECT_FALSE(status.reason().has_value());
    EXPECT_EQ(OnlineError::too_large(1048576).limit(), 1048576u);
    EXPECT_FALSE(OnlineError::too_large(1048576).status_code().has_value());
    EXPECT_EQ(OnlineError::url_rejected(UrlRefusal::CustomPort).reason(), UrlRefusal::CustomPort);
    EXPECT_FALSE(OnlineError::failed().status_code().has_value());
    // Equality covers the datum as well as the kind, so two statuses differ, while two errors of a
    // kind without data are equal.
    EXPECT_NE(OnlineError::status(404), OnlineError::status(500));
    EXPECT_EQ(OnlineError::timeout(), OnlineError::timeout());
}

// The reason is no pointer into the maker's frame: a copy read on another thread, after the
// scope that made the error has ended, still says why.
TEST(OnlineErrorData, AnErrorCopiedAcrossThreadsKeepsItsReason) {
    auto make = [] {
        const UrlRefusal reason = UrlRefusal::PathSegment;
        return OnlineError::url_rejected(reason);
    };
    OnlineError copy = make();
    std::string seen;
    // The error is captured by value and the string by reference. The join ends the thread before
    // seen is read, so the two threads never touch it at once.
    std::jthread([copy, &seen] { seen = online_error_message(copy); }).join();
    EXPECT_EQ(seen, "the address is not allowed: a path segment is not allowed");
}

TEST(OnlineAppError, AnErrorBecomesAWarningWithTheCallersSite) {
    // Passed explicitly, so the site must be this line and not that of the call below.
    const std::source_location here = std::source_location::current();
    const domain::AppError error = online_error_to_app_error(OnlineError::timeout(), here);
    EXPECT_EQ(error.code(), "ONLINE_REQUEST_FAILED");
    EXPECT_EQ(error.message(), "the request timed out");
    EXPECT_EQ(error.severity(), domain::Severity::Warning);
    EXPECT_FALSE(error.context().has_value());
    EXPECT_EQ(error.site().line(), here.line());
    EXPECT_STREQ(error.site().file_name(), here.file_name());

    // The call must stay on the very next line: the default site is taken where the call is
    // written, and this sum is how the test knows that line.
    const int line = __LINE__ + 1;
    const domain::AppError defaulted = online_error_to_app_error(OnlineError::rate_limited());
    EXPECT_EQ(defaulted.code(), "ONLINE_RATE_LIMITED");
    EXPECT_EQ(defaulted.site().line(), static_cast<unsigned>(line)) << "the default is the caller";
}

}  // namespace
}  // namespace zuno::online
