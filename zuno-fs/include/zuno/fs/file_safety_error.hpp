#pragma once
// The one error type of the file-safety operations. Every kind names the path it concerns; an
// I/O failure also carries the operating system's error as its cause.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "zuno/domain/app_error.hpp"

namespace zuno::fs {

enum class FileSafetyErrorKind : std::uint8_t {
    BadRelativePath,
    EscapesRoot,
    Symlink,
    NotRegularFile,
    TooLarge,
    ExportRefused,
    Io,
};

class FileSafetyError {
  public:
    static FileSafetyError bad_relative_path(std::string_view relative);
    static FileSafetyError escapes_root(std::filesystem::path path);
    static FileSafetyError symlink(std::filesystem::path path);
    static FileSafetyError not_regular_file(std::filesystem::path path);
    static FileSafetyError too_large(std::filesystem::path path, std::uint64_t limit);
    static FileSafetyError export_refused(std::filesystem::path path, std::string_view reason);
    static FileSafetyError io(std::filesystem::path path, std::error_code source);

    FileSafetyErrorKind kind() const { return kind_; }
    // The path concerned; for BadRelativePath the relative text as given.
    const std::filesystem::path& path() const { return path_; }
    std::uint64_t limit() const { return limit_; }
    const std::string& reason() const { return reason_; }
    // The operating system's error of an Io failure (empty for the other kinds).
    const std::error_code& source() const { return source_; }

    // The text shown to users and written to logs; an Io failure's cause is not part of it.
    std::string display() const;
    // The developer form: the kind and its fields, the system error included.
    std::string debug() const;

  private:
    FileSafetyError(FileSafetyErrorKind kind, std::filesystem::path path)
        : kind_(kind), path_(std::move(path)) {}

    FileSafetyErrorKind kind_;
    std::filesystem::path path_;
    std::uint64_t limit_ = 0;
    std::string reason_;
    std::error_code source_;
};

template <class T>
using FsResult = std::expected<T, FileSafetyError>;

std::string_view kind_name(FileSafetyErrorKind kind);

// The path's text for messages: invalid UTF-8 sequences become U+FFFD.
std::string path_display(const std::filesystem::path& path);

// The application error for a command that passes a file-safety failure on unchanged: the code
// and severity follow the kind, the message is the display text, and the error itself (with
// its system error, if any) becomes the cause.
domain::AppError to_app_error(const FileSafetyError& error,
                              std::source_location site = std::source_location::current());

}  // namespace zuno::fs
