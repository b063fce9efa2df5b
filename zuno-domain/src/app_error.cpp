/*
 * Builds errors that carry a checked code, a severity, a message and the place they were raised.
 * Context and a cause can be added afterwards: as_cause turns one error into a link,
 * attach_error_source hangs that link on another, and source_chain_text walks the links from the
 * nearest cause to the deepest.
 */
#include "zuno/domain/app_error.hpp"

#include <algorithm>
#include <cstdlib>

#include <fmt/format.h>

#include "zuno/domain/error_codes.hpp"

namespace zuno::domain {

std::string_view severity_wire_name(Severity severity) {
    switch (severity) {
        case Severity::Critical:
            return "critical";
        case Severity::High:
            return "high";
        case Severity::Low:
            return "low";
        case Severity::Warning:
            return "warning";
    }
    // Reached only when the value matches no case, for instance one cast from an integer; it then
    // counts as high.
    return "high";
}

std::string_view severity_log_name(Severity severity) {
    switch (severity) {
        case Severity::Critical:
            return "Critical";
        case Severity::High:
            return "High";
        case Severity::Low:
            return "Low";
        case Severity::Warning:
            return "Warning";
    }
    return "High";
}

// Returns the table's own entry, not the argument, so the result does not depend on the caller's
// buffer. The match is exact.
std::optional<std::string_view> find_error_code(std::string_view code) {
    auto it = std::find(kErrorCodes.begin(), kErrorCodes.end(), code);
    if (it == kErrorCodes.end()) {
        return std::nullopt;
    }
    return *it;
}

bool is_known_error_code(std::string_view code) {
    return find_error_code(code).has_value();
}

AppError::AppError(std::string_view code, Severity severity, std::string message,
                   std::source_location site)
    : severity_(severity), message_(std::move(message)), site_(site) {
    // Keep the table's static text so the code outlives any caller buffer. An unknown code is
    // a programming error: every error the program makes uses a code of the table.
    auto known = find_error_code(code);
    if (!known) {
        // Printed first because abort ends the process without unwinding or a message of its own.
        fmt::print(stderr, "unknown error code {} at {}:{}\n", code, site.file_name(), site.line());
        std::abort();
    }
    code_ = *known;
}

// A second call replaces the earlier context; nothing is merged.
AppError& AppError::with_context(nlohmann::json context) & {
    context_ = std::move(context);
    return *this;
}

AppError&& AppError::with_context(nlohmann::json context) && {
    context_ = std::move(context);
    return std::move(*this);
}

// Keeps only the message and the existing causes; code, severity, context and site are left
// behind.
std::shared_ptr<const ErrorCause> AppError::as_cause() const {
    return std::make_shared<const ErrorCause>(message_, source_);
}

std::string AppError::site_text() const {
    return fmt::format("{}:{}", site_.file_name(), site_.line());
}

// Causes "a" then "b" give "a: b"; without a source the result is empty.
std::string AppError::source_chain_text() const {
    std::string chain;
    for (const ErrorCause* cause = source_.get(); cause != nullptr; cause = cause->source().get()) {
        if (!chain.empty()) {
            chain += ": ";
        }
        chain += cause->text();
    }
    return chain;
}

AppError attach_error_source(AppError error, std::shared_ptr<const ErrorCause> cause) {
    error.source_ = std::move(cause);
    return error;
}

}  // namespace zuno::domain
