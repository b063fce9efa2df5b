/*
 * Turns a FileError into the text shown for it: display picks the sentence by kind, and
 * display_with_cause adds the system's reason to it.
 */
#include "files/file_error.hpp"

#include <fmt/format.h>

namespace zuno::core::files {

std::string FileError::display() const {
    auto p = path.string();
    switch (kind) {
        case FileErrorKind::BadRelativePath:
            return fmt::format("'{}' is not a safe relative path", p);
        case FileErrorKind::EscapesRoot:
            return fmt::format("'{}' resolves outside the app directory", p);
        case FileErrorKind::NotRegularFile:
            return fmt::format("'{}' is not a regular file", p);
        case FileErrorKind::TooLarge:
            return fmt::format("'{}' is larger than the {} byte limit", p, limit);
        case FileErrorKind::Io:
            return fmt::format("file operation failed for '{}'", p);
    }
    // Reached only when kind holds a value outside the enumerators; the bare path is then the
    // text.
    return p;
}

std::string FileError::display_with_cause() const {
    // An error_code of value 0 counts as no cause, so nothing is added after the sentence.
    if (!source) {
        return display();
    }
    return fmt::format("{}: {}", display(), source.message());
}

}  // namespace zuno::core::files
