#pragma once
// The program's logger: daily JSON-line files in the logs folder written by one writer thread,
// a console copy on standard output, and a level that follows the advanced setting unless the
// ZUNO_LOG environment variable set a filter for the whole run.
#include <chrono>
#include <expected>
#include <filesystem>
#include <memory>

#include "zuno/domain/app_error.hpp"
#include "zuno/domain/log_level.hpp"

namespace zuno::core::logger {

class Pipeline;

// Keeps the writer thread running; dropping it writes the queued lines (waiting up to about a
// second) and stops the writer. Held by the program entry until the process ends.
class LogGuard {
  public:
    explicit LogGuard(std::shared_ptr<Pipeline> pipeline);
    ~LogGuard();
    LogGuard(LogGuard&&) noexcept;
    LogGuard& operator=(LogGuard&&) noexcept;
    LogGuard(const LogGuard&) = delete;
    LogGuard& operator=(const LogGuard&) = delete;

  private:
    std::shared_ptr<Pipeline> pipeline_;
};

// Creates and trims the logs folder, opens the day's file, starts the writer and installs the
// logger as the process-wide sink (once per process: a later call gets a guard of its own but
// installs nothing). Errors: LOGGER_DIR_CREATE_ERROR, LOGGER_SETUP_ERROR.
std::expected<LogGuard, domain::AppError> init_logger(const std::filesystem::path& logs_folder);

// Follows the advanced setting `logLevel`. Does nothing when ZUNO_LOG chose the filter or when
// no logger was ever installed; never fails outward.
void apply_log_level(domain::LogLevel level);

// For the crash paths: waits up to `timeout` for the queued lines to reach the file.
void flush_log_for_crash(std::chrono::milliseconds timeout);

}  // namespace zuno::core::logger
