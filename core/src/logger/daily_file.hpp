#pragma once
// The current day's log file: "zuno.<UTC date>.log" in the logs folder, opened for appending.
// Only the writer thread touches it once the logger runs. A symbolic link in its place is a
// file that cannot be opened; its target is never written.
#include <chrono>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "lib/posix/unique_fd.hpp"

namespace zuno::core::logger {

class DailyFile {
  public:
    // Prunes the folder, creates it again if it has vanished and opens the day's file of `now`.
    static std::expected<DailyFile, std::error_code> open(
        std::filesystem::path folder, std::chrono::system_clock::time_point now);

    // Writes one line, first moving to the next day's file once `now` has reached it. A file that
    // cannot be created is reported on the standard error stream and the current one is kept; a
    // failed write loses the line.
    void write(std::string_view line, std::chrono::system_clock::time_point now);

    const std::filesystem::path& path() const { return path_; }

    static std::string file_name_for(std::chrono::system_clock::time_point when);

  private:
    DailyFile(std::filesystem::path folder, std::filesystem::path path, posix::UniqueFd fd,
              std::chrono::system_clock::time_point next_day)
        : folder_(std::move(folder))
        , path_(std::move(path))
        , fd_(std::move(fd))
        , next_day_(next_day) {}

    std::filesystem::path folder_;
    std::filesystem::path path_;
    posix::UniqueFd fd_;
    std::chrono::system_clock::time_point next_day_;
};

}  // namespace zuno::core::logger
