#pragma once
// StoreError: the one error of the store. Each kind keeps its cause as a chain of texts, and one
// conversion turns it into the application error with its code and severity.
#include <cstdint>
#include <memory>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>

#include "zuno/domain/app_error.hpp"
#include "zuno/domain/smart_rules_error.hpp"

namespace zuno::store {

enum class StoreErrorKind : std::uint8_t {
    Open,
    Inspect,
    Migrate,
    Backup,
    Io,
    Query,
    Rules,
    InvalidOverride,
    Failed,
};

class StoreError {
  public:
    using Cause = std::shared_ptr<const domain::ErrorCause>;

    static StoreError open(std::string path, Cause source);
    static StoreError inspect(Cause source);
    static StoreError migrate(Cause source);
    static StoreError backup(Cause source);
    static StoreError io(std::string path, Cause source);
    static StoreError query(Cause source);
    static StoreError rules(Cause source);
    // The rules kind carrying the reason the document was refused (its text is the cause).
    static StoreError rules(domain::SmartRulesError reason);
    static StoreError invalid_override();
    // `code` is static UPPER_SNAKE text beginning with "DB_" and ending with "_FAILED".
    static StoreError failed(std::string_view code, Cause source);

    StoreErrorKind kind() const { return kind_; }
    const std::string& path() const { return path_; }
    std::string_view code() const { return code_; }
    const Cause& source() const { return source_; }
    // The reason of a rules error made from one; nothing otherwise.
    const std::optional<domain::SmartRulesError>& rules_error() const { return rules_error_; }

    // The message: "could not open the database at '{path}'", "database operation failed ({code})",
    // ...
    std::string display() const;
    // The kind's name with its fields: `Failed { code: "DB_X_FAILED", source: ... }`.
    std::string debug() const;

  private:
    StoreError(StoreErrorKind kind, std::string path, std::string_view code, Cause source)
        : kind_(kind), path_(std::move(path)), code_(code), source_(std::move(source)) {}

    StoreErrorKind kind_;
    std::string path_;
    std::string_view code_;
    Cause source_;
    std::optional<domain::SmartRulesError> rules_error_;
};

// A cause made of a text and, optionally, its own cause.
StoreError::Cause make_cause(std::string text, StoreError::Cause source = nullptr);

std::string_view store_error_kind_name(StoreErrorKind kind);

// The wire code of a store error, as `store_error_to_app_error` would give it.
std::string_view store_error_code(const StoreError& error);

// The one conversion to the application error: code and severity by kind, the displayed text as
// message, no context, the store error (with its chain) as cause, and the caller's location.
domain::AppError store_error_to_app_error(
    StoreError error, std::source_location site = std::source_location::current());

}  // namespace zuno::store
