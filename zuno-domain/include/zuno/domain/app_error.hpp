#pragma once
// AppError: the one error value of every command. Owns its texts, records where it was made,
// and may carry a shared chain of causes and a JSON context for the front end.
#include <memory>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "zuno/domain/severity.hpp"

namespace zuno::domain {

// A cause in an error's chain: a display text and, optionally, its own cause.
class ErrorCause {
  public:
    explicit ErrorCause(std::string text, std::shared_ptr<const ErrorCause> source = nullptr)
        : text_(std::move(text)), source_(std::move(source)) {}
    const std::string& text() const { return text_; }
    const std::shared_ptr<const ErrorCause>& source() const { return source_; }

  private:
    std::string text_;
    std::shared_ptr<const ErrorCause> source_;
};

class AppError {
  public:
    // `code` must be one of kErrorCodes; the site is the caller's location.
    AppError(std::string_view code, Severity severity, std::string message,
             std::source_location site = std::source_location::current());

    std::string_view code() const { return code_; }
    Severity severity() const { return severity_; }
    const std::string& message() const { return message_; }
    const std::optional<nlohmann::json>& context() const { return context_; }
    const std::source_location& site() const { return site_; }
    const std::shared_ptr<const ErrorCause>& source() const { return source_; }

    // Attaches JSON data for the front end (a present null is kept as null).
    AppError& with_context(nlohmann::json context) &;
    AppError&& with_context(nlohmann::json context) &&;

    // The display text of an AppError is its message alone.
    const std::string& display() const { return message_; }

    // Turns this error into a cause for another one, keeping its own chain.
    std::shared_ptr<const ErrorCause> as_cause() const;

    // "file:line" of the creation site.
    std::string site_text() const;

    // The cause chain's display texts joined with ": " (empty without a cause).
    std::string source_chain_text() const;

    friend AppError attach_error_source(AppError error, std::shared_ptr<const ErrorCause> cause);

  private:
    std::string_view code_;
    Severity severity_;
    std::string message_;
    std::optional<nlohmann::json> context_;
    std::source_location site_;
    std::shared_ptr<const ErrorCause> source_;
};

// Replaces any cause the error holds with `cause`.
AppError attach_error_source(AppError error, std::shared_ptr<const ErrorCause> cause);
inline AppError attach_error_source(AppError error, std::string cause_text) {
    return attach_error_source(std::move(error),
                               std::make_shared<const ErrorCause>(std::move(cause_text)));
}

}  // namespace zuno::domain
