/*
 * Builds the error values of the file layer and turns them into text and application errors. Each
 * factory sets a kind and the path concerned; TooLarge, ExportRefused and Io add one value of
 * their own, which is read back only for that kind. to_app_error picks a code and severity by kind
 * and uses display for both the message and the cause. A new kind needs its own case in kind_name,
 * display and to_app_error, while debug falls back on kind_name.
 */
#include "zuno/fs/file_safety_error.hpp"

#include <fmt/format.h>

#include "zuno/domain/text/unicode.hpp"

namespace zuno::fs {

FileSafetyError FileSafetyError::bad_relative_path(std::string_view relative) {
    // Copies the text, so the error may outlive the view it was built from; export_refused does
    // the same with its reason.
    return FileSafetyError(FileSafetyErrorKind::BadRelativePath,
                           std::filesystem::path(std::string(relative)));
}

FileSafetyError FileSafetyError::escapes_root(std::filesystem::path path) {
    return FileSafetyError(FileSafetyErrorKind::EscapesRoot, std::move(path));
}

FileSafetyError FileSafetyError::symlink(std::filesystem::path path) {
    return FileSafetyError(FileSafetyErrorKind::Symlink, std::move(path));
}

FileSafetyError FileSafetyError::not_regular_file(std::filesystem::path path) {
    return FileSafetyError(FileSafetyErrorKind::NotRegularFile, std::move(path));
}

FileSafetyError FileSafetyError::too_large(std::filesystem::path path, std::uint64_t limit) {
    FileSafetyError error(FileSafetyErrorKind::TooLarge, std::move(path));
    error.limit_ = limit;
    return error;
}

FileSafetyError FileSafetyError::export_refused(std::filesystem::path path,
                                                std::string_view reason) {
    FileSafetyError error(FileSafetyErrorKind::ExportRefused, std::move(path));
    error.reason_ = std::string(reason);
    return error;
}

FileSafetyError FileSafetyError::io(std::filesystem::path path, std::error_code source) {
    FileSafetyError error(FileSafetyErrorKind::Io, std::move(path));
    // display leaves this code out; it shows up in debug and in the cause that to_app_error
    // attaches.
    error.source_ = source;
    return error;
}

std::string_view kind_name(FileSafetyErrorKind kind) {
    switch (kind) {
        case FileSafetyErrorKind::BadRelativePath:
            return "BadRelativePath";
        case FileSafetyErrorKind::EscapesRoot:
            return "EscapesRoot";
        case FileSafetyErrorKind::Symlink:
            return "Symlink";
        case FileSafetyErrorKind::NotRegularFile:
            return "NotRegularFile";
        case FileSafetyErrorKind::TooLarge:
            return "TooLarge";
        case FileSafetyErrorKind::ExportRefused:
            return "ExportRefused";
        case FileSafetyErrorKind::Io:
            return "Io";
    }
    // Reached only by a value that is none of the enumerators.
    return "Io";
}

std::string path_display(const std::filesystem::path& path) {
    // Path bytes need not be valid UTF-8, so the result is for showing and may not lead back to
    // the same file.
    return domain::text::utf8_lossy(path.native());
}

std::string FileSafetyError::display() const {
    const std::string shown = path_display(path_);
    switch (kind_) {
        case FileSafetyErrorKind::BadRelativePath:
            return fmt::format("'{}' is not a safe relative path", shown);
        case FileSafetyErrorKind::EscapesRoot:
            return fmt::format("'{}' resolves outside the app directory", shown);
        case FileSafetyErrorKind::Symlink:
            return fmt::format("'{}' is a symlink that cannot be followed", shown);
        case FileSafetyErrorKind::NotRegularFile:
            return fmt::format("'{}' is not a regular file", shown);
        case FileSafetyErrorKind::TooLarge:
            return fmt::format("'{}' is larger than the {} byte limit", shown, limit_);
        case FileSafetyErrorKind::ExportRefused:
            return fmt::format("export to '{}' refused: {}", shown, reason_);
        case FileSafetyErrorKind::Io:
            return fmt::format("file operation failed for '{}'", shown);
    }
    return {};
}

std::string FileSafetyError::debug() const {
    const std::string shown = path_display(path_);
    switch (kind_) {
        case FileSafetyErrorKind::TooLarge:
            // Doubled braces print as single ones, and {:?} quotes and escapes the string: a limit
            // of 10 on a.json gives TooLarge { path: "a.json", limit: 10 }.
            return fmt::format("TooLarge {{ path: {:?}, limit: {} }}", shown, limit_);
        case FileSafetyErrorKind::ExportRefused:
            return fmt::format("ExportRefused {{ path: {:?}, reason: {:?} }}", shown, reason_);
        case FileSafetyErrorKind::Io:
            return fmt::format("Io {{ path: {:?}, source: {:?} }}", shown, source_.message());
        default:
            return fmt::format("{} {{ path: {:?} }}", kind_name(kind_), shown);
    }
}

domain::AppError to_app_error(const FileSafetyError& error, std::source_location site) {
    using domain::Severity;
    // The starting values equal those of Io, so a kind that matches no case is still reported as a
    // failed operation.
    std::string_view code = "FS_IO_FAILED";
    Severity severity = Severity::High;
    switch (error.kind()) {
        // These three share one code, so only the message tells them apart.
        case FileSafetyErrorKind::BadRelativePath:
        case FileSafetyErrorKind::EscapesRoot:
        case FileSafetyErrorKind::Symlink:
            code = "FS_PATH_REJECTED";
            severity = Severity::High;
            break;
        case FileSafetyErrorKind::NotRegularFile:
            code = "FS_NOT_REGULAR_FILE";
            severity = Severity::Warning;
            break;
        case FileSafetyErrorKind::TooLarge:
            code = "FS_FILE_TOO_LARGE";
            severity = Severity::Warning;
            break;
        case FileSafetyErrorKind::ExportRefused:
            code = "FS_EXPORT_REFUSED";
            severity = Severity::Warning;
            break;
        case FileSafetyErrorKind::Io:
            code = "FS_IO_FAILED";
            severity = Severity::High;
            break;
    }
    std::shared_ptr<const domain::ErrorCause> system_cause;
    // The system's own message becomes the inner cause because display does not mention it. For
    // other kinds, or an Io error whose code is zero, the inner cause stays null.
    if (error.kind() == FileSafetyErrorKind::Io && error.source()) {
        system_cause = std::make_shared<const domain::ErrorCause>(error.source().message());
    }
    // A refused permission on a.json thus reads, from the outside in: "file operation failed for
    // 'a.json'" as the message, the same text as its cause, and the system's message beneath that.
    auto cause = std::make_shared<const domain::ErrorCause>(error.display(), system_cause);
    return domain::attach_error_source(domain::AppError(code, severity, error.display(), site),
                                       std::move(cause));
}

}  // namespace zuno::fs
