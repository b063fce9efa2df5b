/*
 * Builds the errors of the theme store and translates them for the rest of the program. A factory
 * function fixes the kind and stores the detail that belongs to it, with an underlying cause for
 * failures that have one. The message, code and severity are then derived from the kind alone or
 * together with that detail, and theme_error_to_app_error joins them into one AppError. A new kind
 * therefore needs an entry in three switches.
 */
#include "zuno/core/theme/theme_store_error.hpp"

namespace zuno::core::theme {

using Kind = ThemeStoreErrorKind;

ThemeStoreError ThemeStoreError::write_default(std::string path, Source source) {
    return {Kind::WriteDefault, std::move(path), std::move(source)};
}
ThemeStoreError ThemeStoreError::read_dir(std::string path, Source source) {
    return {Kind::ReadDir, std::move(path), std::move(source)};
}
ThemeStoreError ThemeStoreError::serialize(std::string id, Source source) {
    return {Kind::Serialize, std::move(id), std::move(source)};
}
ThemeStoreError ThemeStoreError::save(std::string path, Source source) {
    return {Kind::Save, std::move(path), std::move(source)};
}
// The number goes into limit_ and the text stays empty, so message() must read limit_ for this
// kind.
ThemeStoreError ThemeStoreError::limit_reached(std::uint32_t limit) {
    ThemeStoreError error(Kind::LimitReached, {});
    error.limit_ = limit;
    return error;
}
ThemeStoreError ThemeStoreError::none_available() {
    return {Kind::NoneAvailable, {}};
}
ThemeStoreError ThemeStoreError::not_found(std::string id) {
    return {Kind::NotFound, std::move(id)};
}
ThemeStoreError ThemeStoreError::bundled_protected(std::string id) {
    return {Kind::BundledProtected, std::move(id)};
}
ThemeStoreError ThemeStoreError::delete_failed(std::string path, Source source) {
    return {Kind::Delete, std::move(path), std::move(source)};
}
// The reason is shown to the reader as the end of the message, so it should be a short phrase such
// as "file is too large".
ThemeStoreError ThemeStoreError::import_rejected(std::string reason) {
    return {Kind::ImportRejected, std::move(reason)};
}
ThemeStoreError ThemeStoreError::import_expired() {
    return {Kind::ImportExpired, {}};
}

// What text_ holds depends on the kind: a path for folder, write and delete failures, an id for
// serialize, not found and bundled, a reason for a refused import. The underlying cause is not
// part of this text.
std::string ThemeStoreError::message() const {
    switch (kind_) {
        case Kind::WriteDefault:
            return "Failed to write theme: " + text_;
        case Kind::ReadDir:
            return "Failed to read themes directory: " + text_;
        case Kind::Serialize:
            return "Failed to serialize theme " + text_;
        case Kind::Save:
            return "Failed to write theme file: " + text_;
        case Kind::LimitReached:
            return "Too many theme files (limit " + std::to_string(limit_) + ")";
        case Kind::NoneAvailable:
            return "No themes available in storage";
        case Kind::NotFound:
            return "No theme with id " + text_;
        case Kind::BundledProtected:
            return "The bundled theme " + text_ + " cannot be deleted";
        case Kind::Delete:
            return "Failed to delete theme file: " + text_;
        case Kind::ImportRejected:
            return "The theme file was refused: " + text_;
        case Kind::ImportExpired:
            return "No theme import is waiting";
    }
    // Reached just by a value outside the enumeration; without a default branch the compiler can
    // warn about a kind that has no case.
    return {};
}

// The code is chosen by kind, independent of the message, so wording can change without affecting
// callers that compare codes. The views point to string literals and stay valid.
std::string_view theme_error_code(Kind kind) {
    switch (kind) {
        case Kind::WriteDefault:
            return "THEME_DEFAULT_WRITE_FAILED";
        case Kind::ReadDir:
            return "THEME_READ_DIR_FAILED";
        case Kind::Serialize:
            return "THEME_SERIALIZE_FAILED";
        case Kind::Save:
            return "THEME_SAVE_FAILED";
        case Kind::LimitReached:
            return "THEME_LIMIT_REACHED";
        case Kind::NoneAvailable:
            return "NO_THEMES_AVAILABLE";
        case Kind::NotFound:
            return "THEME_NOT_FOUND";
        case Kind::BundledProtected:
            return "THEME_BUNDLED_PROTECTED";
        case Kind::Delete:
            return "THEME_DELETE_FAILED";
        case Kind::ImportRejected:
            return "THEME_IMPORT_REJECTED";
        case Kind::ImportExpired:
            return "THEME_IMPORT_EXPIRED";
    }
    return "THEME_NOT_FOUND";
}

// Failures to read, serialize, save or delete rank high, and having no theme at all is critical.
// Refusals and a default theme that could not be written stay warnings.
domain::Severity theme_error_severity(Kind kind) {
    switch (kind) {
        case Kind::ReadDir:
        case Kind::Serialize:
        case Kind::Save:
        case Kind::Delete:
            return domain::Severity::High;
        case Kind::NoneAvailable:
            return domain::Severity::Critical;
        // Listed by name instead of using default, so a new kind has to be given a severity on
        // purpose.
        case Kind::WriteDefault:
        case Kind::LimitReached:
        case Kind::NotFound:
        case Kind::BundledProtected:
        case Kind::ImportRejected:
        case Kind::ImportExpired:
            break;
    }
    return domain::Severity::Warning;
}

// The given source location is passed on, so the AppError carries that place and not this
// function.
domain::AppError theme_error_to_app_error(const ThemeStoreError& error, std::source_location site) {
    std::string message = error.message();
    domain::AppError app(theme_error_code(error.kind()), theme_error_severity(error.kind()),
                         message, site);
    // The chain reads AppError, then a cause with the same message, then the store error's own
    // source. message was copied into app above, which is why it can be moved from here.
    return attach_error_source(std::move(app), std::make_shared<const domain::ErrorCause>(
                                                   std::move(message), error.source()));
}

}  // namespace zuno::core::theme
