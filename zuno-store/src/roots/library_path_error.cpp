/*
 * Gives a LibraryPathError its message, its code and its debug text, and builds an AppError out of
 * them. The message depends on the kind alone, while the code for Access and Read also looks at
 * the system error kept as the cause. The AppError carries that system error at the end of its
 * chain of causes, so the detail isn't lost behind the general message.
 */
#include <fmt/format.h>

#include "zuno/store/library_roots.hpp"

namespace zuno::store {

namespace {

// A path component that is a file (ENOTDIR) is the system's "path not found" too.
bool is_not_found(const std::error_code& e) {
    return e == std::errc::no_such_file_or_directory || e == std::errc::not_a_directory;
}
bool is_permission_denied(const std::error_code& e) {
    return e == std::errc::permission_denied || e == std::errc::operation_not_permitted;
}

std::string_view kind_name(LibraryPathErrorKind kind) {
    // The switch has no default, so a compiler can warn when a new kind is left out; the empty
    // string is for a value outside the listed kinds.
    switch (kind) {
        case LibraryPathErrorKind::PathEmpty:
            return "PathEmpty";
        case LibraryPathErrorKind::PathNotDir:
            return "PathNotDir";
        case LibraryPathErrorKind::Access:
            return "Access";
        case LibraryPathErrorKind::Read:
            return "Read";
        case LibraryPathErrorKind::Overlaps:
            return "Overlaps";
        case LibraryPathErrorKind::RootNotFound:
            return "RootNotFound";
        case LibraryPathErrorKind::ExcludeInvalid:
            return "ExcludeInvalid";
        case LibraryPathErrorKind::OutsideRoot:
            return "OutsideRoot";
    }
    return "";
}

}  // namespace

std::string_view LibraryPathError::message() const {
    switch (kind_) {
        case LibraryPathErrorKind::PathEmpty:
            return "No folder was provided";
        case LibraryPathErrorKind::PathNotDir:
            return "The selected path is not a folder";
        case LibraryPathErrorKind::Access:
            return "Could not access the selected folder";
        case LibraryPathErrorKind::Read:
            return "Could not read the contents of the selected folder";
        case LibraryPathErrorKind::Overlaps:
            return "The folder overlaps an existing library folder";
        case LibraryPathErrorKind::RootNotFound:
            return "This library folder does not exist";
        case LibraryPathErrorKind::ExcludeInvalid:
            return "An excluded folder must be a plain relative path";
        case LibraryPathErrorKind::OutsideRoot:
            return "The path is not inside this library folder";
    }
    return "";
}

std::string_view LibraryPathError::code() const {
    // Without a cause this is error code 0, which matches neither test, so Access then gives
    // LIBRARY_PATH_OPEN_FAILED and Read gives LIBRARY_PATH_UNREADABLE.
    const std::error_code cause = cause_.value_or(std::error_code{});
    switch (kind_) {
        case LibraryPathErrorKind::PathEmpty:
            return "LIBRARY_PATH_EMPTY";
        case LibraryPathErrorKind::PathNotDir:
            return "LIBRARY_PATH_NOT_DIR";
        case LibraryPathErrorKind::Access:
            if (is_not_found(cause))
                return "LIBRARY_PATH_NOT_FOUND";
            if (is_permission_denied(cause))
                return "LIBRARY_PATH_PERMISSION_DENIED";
            return "LIBRARY_PATH_OPEN_FAILED";
        case LibraryPathErrorKind::Read:
            // Only permission is singled out here: a folder that is gone by the time it is read
            // gives LIBRARY_PATH_UNREADABLE, not LIBRARY_PATH_NOT_FOUND.
            if (is_permission_denied(cause))
                return "LIBRARY_PATH_PERMISSION_DENIED";
            return "LIBRARY_PATH_UNREADABLE";
        case LibraryPathErrorKind::Overlaps:
            return "LIBRARY_ROOT_OVERLAPS";
        case LibraryPathErrorKind::RootNotFound:
            return "LIBRARY_ROOT_NOT_FOUND";
        case LibraryPathErrorKind::ExcludeInvalid:
            return "LIBRARY_EXCLUDE_INVALID";
        case LibraryPathErrorKind::OutsideRoot:
            return "FS_PATH_REJECTED";
    }
    return "";
}

std::string LibraryPathError::debug() const {
    // An Access error caused by EACCES reads like Access(Permission denied) on Linux, and one
    // without a cause is just Access.
    if (cause_)
        return fmt::format("{}({})", kind_name(kind_), cause_->message());
    return std::string(kind_name(kind_));
}

domain::AppError library_path_error_to_app_error(const LibraryPathError& error,
                                                 std::source_location site) {
    domain::AppError app(error.code(), domain::Severity::Warning, std::string(error.message()),
                         site);
    // Stays null when there is no system error, and the chain then ends at the message.
    std::shared_ptr<const domain::ErrorCause> fs_cause;
    if (error.source())
        fs_cause = std::make_shared<const domain::ErrorCause>(error.source()->message());
    // The message is used twice, as the AppError's own text and as its first cause, with the
    // system error beneath that cause.
    return attach_error_source(std::move(app), std::make_shared<const domain::ErrorCause>(
                                                   std::string(error.message()), fs_cause));
}

}  // namespace zuno::store
