/*
 * Checks that a path is a directory that can be listed, resolves paths, and compares them name by
 * name. Failures are reported through error codes, not file-system exceptions.
 */
#include <system_error>

#include "zuno/core/library/library_folder_checks.hpp"

namespace zuno::core::library {

namespace stdfs = std::filesystem;

std::expected<stdfs::path, store::LibraryPathError> validate_library_path(const stdfs::path& path) {
    if (path.empty()) {
        return std::unexpected(store::LibraryPathError::path_empty());
    }
    std::error_code error;
    const auto status = stdfs::status(path, error);
    if (error) {
        return std::unexpected(store::LibraryPathError::access(error));
    }
    if (!stdfs::is_directory(status)) {
        return std::unexpected(store::LibraryPathError::path_not_dir());
    }
    // Opening the iterator opens the listing and reads up to its first entry.
    const stdfs::directory_iterator listing(path, error);
    if (error) {
        return std::unexpected(store::LibraryPathError::read(error));
    }
    // The path goes back as it was given; a caller that compares or stores it resolves it first.
    return path;
}

stdfs::path canonical_library_path(const stdfs::path& path) {
    std::error_code error;
    auto canonical = stdfs::canonical(path, error);
    // A path that cannot be resolved, such as a missing one, is returned unchanged, so the result
    // is not certain to be canonical.
    if (error) {
        return path;
    }
    return canonical;
}

// Whole names are compared: "/music/jazz" is within "/music", "/musical" is not. Equal paths are
// within each other.
bool path_is_within(const stdfs::path& inner, const stdfs::path& outer) {
    auto in = inner.begin();
    for (auto out = outer.begin(); out != outer.end(); ++out) {
        if (out->empty()) {
            continue;  // the empty name after a trailing separator
        }
        if (in == inner.end() || *in != *out) {
            return false;
        }
        ++in;
    }
    return true;
}

}  // namespace zuno::core::library
