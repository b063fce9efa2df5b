/*
 * Starts the logger, hands its lifetime to a LogGuard and lets the rest of the process reach it
 * through shared state. The first successful init_logger installs its pipeline and records weak
 * handles to it; apply_log_level and flush_log_for_crash go through those handles and do nothing
 * before that. The guard owns the pipeline and stops it when destroyed.
 */
#include "zuno/core/logger/logger.hpp"

#include <atomic>
#include <cstdlib>
#include <mutex>

#include "logger/pipeline.hpp"

namespace zuno::core::logger {
namespace {

// Process-wide logger state, each part set at most once and never cleared.
struct ProcessLogger {
    std::once_flag installed;
    std::atomic<bool> level_from_env{false};
    std::mutex handles_mutex;
    std::weak_ptr<FilterSlot> reload_handle;  // reaches the live filter while the logger exists
    // Weak, so this state does not keep a pipeline alive after its owners are gone.
    std::weak_ptr<Pipeline> pipeline;
    std::atomic<bool> has_handle{false};
};

ProcessLogger& process_logger() {
    static ProcessLogger state;
    return state;
}

std::optional<std::string> env_value(const char* name) {
    const char* value = std::getenv(name);
    // A variable that is set but empty gives an empty string, not nullopt.
    return value ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace

LogGuard::LogGuard(std::shared_ptr<Pipeline> pipeline) : pipeline_(std::move(pipeline)) {}
LogGuard::~LogGuard() {
    // Null after the guard has been moved from, so only the last holder stops the pipeline.
    if (pipeline_) {
        pipeline_->stop();
    }
}
LogGuard::LogGuard(LogGuard&&) noexcept = default;
LogGuard& LogGuard::operator=(LogGuard&& other) noexcept {
    if (this != &other) {
        // The pipeline held until now is stopped first, as it would be by the destructor.
        if (pipeline_) {
            pipeline_->stop();
        }
        pipeline_ = std::move(other.pipeline_);
    }
    return *this;
}

std::expected<LogGuard, domain::AppError> init_logger(const std::filesystem::path& logs_folder) {
    PipelineOptions options;
    options.folder = logs_folder;
    options.env_filter = env_value("ZUNO_LOG");
    auto no_color = env_value("NO_COLOR");
    // An empty NO_COLOR counts as not set.
    options.color = !(no_color && !no_color->empty());
    auto started = Pipeline::start(std::move(options));
    if (!started) {
        return std::unexpected(std::move(started.error()));
    }
    auto pipeline = std::move(*started);
    auto& state = process_logger();
    // A later successful call still returns a guard for its own started pipeline, but that one is
    // neither installed nor reachable through the shared state.
    std::call_once(state.installed, [&] {
        state.level_from_env.store(pipeline->level_from_env());
        pipeline->install();
        std::lock_guard lock(state.handles_mutex);
        state.reload_handle = pipeline->filter_slot();
        state.pipeline = pipeline;
        // Set last, so apply_log_level finds the handle in place once it reads true.
        state.has_handle.store(true);
    });
    return LogGuard(std::move(pipeline));
}

void apply_log_level(domain::LogLevel level) {
    auto& state = process_logger();
    // A level taken from the environment wins over the setting for the whole life of the process.
    if (state.level_from_env.load() || !state.has_handle.load()) {
        return;
    }
    std::weak_ptr<FilterSlot> handle;
    {
        std::lock_guard lock(state.handles_mutex);
        handle = state.reload_handle;
    }
    apply_level_to(handle, level);
}

void flush_log_for_crash(std::chrono::milliseconds timeout) {
    auto& state = process_logger();
    std::shared_ptr<Pipeline> pipeline;
    {
        // Does not wait for the mutex: the crashing thread may have been stopped while another, or
        // itself, holds it, and waiting could then hang. The flush is skipped instead.
        std::unique_lock lock(state.handles_mutex, std::try_to_lock);
        if (!lock.owns_lock()) {
            return;
        }
        pipeline = state.pipeline.lock();
    }
    if (pipeline) {
        pipeline->queue().flush(timeout);
    }
}

}  // namespace zuno::core::logger
