#pragma once
// One running logger: the live filter, the JSON-line output through the lossy queue to the
// day's file, and the console copy. The process-wide entry points (init_logger,
// apply_log_level) build one of these; tests build their own over a temporary folder.
#include <cstdio>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "logger/filter_slot.hpp"
#include "logger/line_queue.hpp"
#include "logger/timestamp.hpp"
#include "zuno/domain/app_error.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/domain/log_level.hpp"

namespace zuno::core::logger {

struct PipelineOptions {
    std::filesystem::path folder;
    Clock clock = [] { return std::chrono::system_clock::now(); };
    // The raw value of the filter variable (ZUNO_LOG) when it is set.
    std::optional<std::string> env_filter;
    std::FILE* console = stdout;  // nullptr: no console copy
    bool color = true;
    std::size_t queue_capacity = kQueueCapacity;
};

class Pipeline {
  public:
    // Creates the folder, trims it, opens the day's file, starts the writer and builds the
    // filter (the environment's when it parses, else the default directives).
    static std::expected<std::shared_ptr<Pipeline>, domain::AppError> start(
        PipelineOptions options);

    ~Pipeline();

    const std::shared_ptr<domain::log::Sink>& sink() const { return sink_; }
    const std::shared_ptr<FilterSlot>& filter_slot() const { return filter_; }
    LineQueue& queue() const { return *writer_->queue(); }
    bool level_from_env() const { return from_env_; }

    // Installs the sink as the process-wide one and narrows the facade's fast gate to the
    // filter. Returns the sink that was installed before.
    std::shared_ptr<domain::log::Sink> install() const;

    // Writes what is queued and stops the writer (later lines are not written to the file).
    void stop();

  private:
    Pipeline() = default;

    std::shared_ptr<FilterSlot> filter_;
    std::unique_ptr<WriterThread> writer_;
    std::shared_ptr<domain::log::Sink> sink_;
    bool from_env_ = false;
};

// Steps of a level change on one filter slot: the directives of `level` replace the filter, the
// facade's gate follows, and "Log level changed" is logged through the new filter. An expired
// slot logs "Could not change the log level".
void apply_level_to(const std::weak_ptr<FilterSlot>& slot, domain::LogLevel level);

// Whether a filter value is valid UTF-8 and parses as directives.
std::optional<Filter> filter_from_env_value(const std::string& value);

}  // namespace zuno::core::logger
