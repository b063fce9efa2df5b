/*
 * Keeps one append-only log file per UTC day and moves to the next from inside write(), without a
 * timer. open() builds a complete object: descriptor, path and the midnight at which it goes out
 * of date. write() compares the caller's time with that midnight and, once it is reached, replaces
 * the whole object with a newly opened one.
 */
#include "logger/daily_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <fmt/format.h>

#include "logger/daily_prune.hpp"
#include "logger/timestamp.hpp"

namespace zuno::core::logger {

std::string DailyFile::file_name_for(std::chrono::system_clock::time_point when) {
    return fmt::format("zuno.{}.log", format_utc_date(when));
}

std::expected<DailyFile, std::error_code> DailyFile::open(
    std::filesystem::path folder, std::chrono::system_clock::time_point now) {
    prune_log_folder(folder);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        return std::unexpected(ec);
    }
    auto path = folder / file_name_for(now);
    // A link in the day file's place is not followed: lines never leave the logs folder.
    posix::UniqueFd fd(
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0644));
    if (!fd) {
        return std::unexpected(std::error_code(errno, std::generic_category()));
    }
    return DailyFile(std::move(folder), std::move(path), std::move(fd), next_utc_midnight(now));
}

void DailyFile::write(std::string_view line, std::chrono::system_clock::time_point now) {
    if (now >= next_day_) {
        // open() takes the folder by value, so folder_ is still intact for the message and for
        // later attempts if it fails.
        auto next = open(folder_, now);
        if (next) {
            *this = std::move(*next);
        } else {
            fmt::print(stderr, "zuno: could not open the next day's log file in {}: {}\n",
                       folder_.string(), next.error().message());
            next_day_ = next_utc_midnight(now);  // try again at the next day, not every line
        }
    }
    while (!line.empty()) {
        ssize_t n = ::write(fd_.get(), line.data(), line.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        // A short write is continued with what is left: if 60 of 100 bytes were taken, the next
        // round writes the other 40.
        line.remove_prefix(static_cast<std::size_t>(n));
    }
}

}  // namespace zuno::core::logger
