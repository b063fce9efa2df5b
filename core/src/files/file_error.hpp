#pragma once
// The failure of one of the small file helpers below, named after the path it concerns. The
// display texts are the ones the rest of the program shows for the same failures.
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

namespace zuno::core::files {

enum class FileErrorKind { BadRelativePath, EscapesRoot, NotRegularFile, TooLarge, Io };

struct FileError {
    FileErrorKind kind;
    std::filesystem::path path;
    std::uint64_t limit = 0;
    std::error_code source;  // the system's error for Io

    static FileError of(FileErrorKind kind, std::filesystem::path path) {
        return FileError{kind, std::move(path), 0, {}};
    }
    static FileError too_large(std::filesystem::path path, std::uint64_t limit) {
        return FileError{FileErrorKind::TooLarge, std::move(path), limit, {}};
    }
    static FileError io(std::filesystem::path path, std::error_code source) {
        return FileError{FileErrorKind::Io, std::move(path), 0, source};
    }

    // "file operation failed for '<path>'" and the like, without the cause.
    std::string display() const;
    // The display text followed by ": " and the system's text when there is one.
    std::string display_with_cause() const;
};

}  // namespace zuno::core::files
