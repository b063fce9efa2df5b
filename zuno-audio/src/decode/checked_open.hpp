#pragma once
// Opens a track's file for reading, refusing directories and symbolic links both by name and
// on the opened handle. Stands in for the file-safety component's checked open until that
// lands; same contract: the error names the path and carries the failed step.
#include <expected>
#include <filesystem>
#include <string>
#include <utility>

namespace zuno::audio::decode {

class OpenedFile {
  public:
    explicit OpenedFile(int fd) : fd_(fd) {}
    OpenedFile(OpenedFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    OpenedFile& operator=(OpenedFile&& other) noexcept;
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;
    ~OpenedFile();
    int fd() const { return fd_; }

  private:
    int fd_;
};

struct CheckedOpenError {
    int os_error = 0;     // errno, 0 for a refusal
    std::string message;  // names the path and the step
};

std::expected<OpenedFile, CheckedOpenError> open_file_checked(const std::filesystem::path& path);

}  // namespace zuno::audio::decode
