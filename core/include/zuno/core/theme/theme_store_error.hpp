#pragma once
// The one error type of the theme files and the theme store: each kind carries what its message
// needs and, where a file or TOML-writing failure lies behind it, that failure as its source.
#include <cstdint>
#include <memory>
#include <source_location>
#include <string>
#include <string_view>

#include "zuno/domain/app_error.hpp"

namespace zuno::core::theme {

enum class ThemeStoreErrorKind : std::uint8_t {
    WriteDefault,
    ReadDir,
    Serialize,
    Save,
    LimitReached,
    NoneAvailable,
    NotFound,
    BundledProtected,
    Delete,
    ImportRejected,
    ImportExpired,
};

class ThemeStoreError {
  public:
    using Source = std::shared_ptr<const domain::ErrorCause>;

    static ThemeStoreError write_default(std::string path, Source source);
    static ThemeStoreError read_dir(std::string path, Source source);
    static ThemeStoreError serialize(std::string id, Source source);
    static ThemeStoreError save(std::string path, Source source);
    static ThemeStoreError limit_reached(std::uint32_t limit);
    static ThemeStoreError none_available();
    static ThemeStoreError not_found(std::string id);
    static ThemeStoreError bundled_protected(std::string id);
    static ThemeStoreError delete_failed(std::string path, Source source);
    static ThemeStoreError import_rejected(std::string reason);
    static ThemeStoreError import_expired();

    ThemeStoreErrorKind kind() const { return kind_; }
    // The kind's message; it never includes the source.
    std::string message() const;
    const Source& source() const { return source_; }

  private:
    ThemeStoreError(ThemeStoreErrorKind kind, std::string text, Source source = nullptr)
        : kind_(kind), text_(std::move(text)), source_(std::move(source)) {}

    ThemeStoreErrorKind kind_;
    std::string text_;  // the path, id or reason the message names
    std::uint32_t limit_ = 0;
    Source source_;
};

// The code of each kind ("THEME_READ_DIR_FAILED", …).
std::string_view theme_error_code(ThemeStoreErrorKind kind);
domain::Severity theme_error_severity(ThemeStoreErrorKind kind);

// The kind's message, code and severity, no context, the caller's site, and the error itself
// (with its source) as the cause.
domain::AppError theme_error_to_app_error(
    const ThemeStoreError& error, std::source_location site = std::source_location::current());

}  // namespace zuno::core::theme
