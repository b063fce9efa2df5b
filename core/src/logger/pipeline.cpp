/*
 * Builds one logger and changes its level while it runs. start works from folder to file to queue
 * to filter, and a folder or file that cannot be had ends it with an error before the writer is
 * created. The pipeline and its sink share one filter slot, so a filter replaced there also
 * governs the sink's later checks. The facade keeps a maximum level of its own, which install and
 * apply_level_to must both set from the filter.
 */
#include "logger/pipeline.hpp"

#include "logger/log_target.hpp"
#include "logger/pipeline_sink.hpp"
#include "logger/startup_trim.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::core::logger {
namespace {

// The system's message becomes the inner cause of one naming the folder, so the top message stays
// short and the details travel as sources.
domain::AppError dir_create_error(const std::filesystem::path& folder, const std::error_code& ec) {
    auto cause = std::make_shared<const domain::ErrorCause>(
        "file operation failed for '" + folder.string() + "'",
        std::make_shared<const domain::ErrorCause>(ec.message()));
    return domain::attach_error_source(
        domain::AppError("LOGGER_DIR_CREATE_ERROR", domain::Severity::High,
                         "Could not create log folder"),
        std::move(cause));
}

}  // namespace

std::optional<Filter> filter_from_env_value(const std::string& value) {
    if (!domain::text::is_valid_utf8(value)) {
        return std::nullopt;
    }
    return Filter::parse_strict(value);
}

std::expected<std::shared_ptr<Pipeline>, domain::AppError> Pipeline::start(
    PipelineOptions options) {
    std::error_code ec;
    std::filesystem::create_directories(options.folder, ec);
    if (ec) {
        return std::unexpected(dir_create_error(options.folder, ec));
    }
    // Runs before the day's file is opened, so a file created by that step is not counted.
    // Warnings from here cannot reach this pipeline, whose sink does not exist yet.
    trim_log_folder(options.folder);

    auto file = DailyFile::open(options.folder, options.clock());
    if (!file) {
        return std::unexpected(domain::attach_error_source(
            domain::AppError("LOGGER_SETUP_ERROR", domain::Severity::High,
                             "Could not setup logger"),
            file.error().message()));
    }
    auto queue =
        std::make_shared<LineQueue>(std::move(*file), options.clock, options.queue_capacity);

    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<Pipeline> pipeline(new Pipeline());
    std::optional<Filter> env;
    if (options.env_filter) {
        env = filter_from_env_value(*options.env_filter);
    }
    // True only for a value that was given and parsed; a rejected value counts as not set and the
    // default directives apply.
    pipeline->from_env_ = env.has_value();
    pipeline->filter_ = std::make_shared<FilterSlot>(
        env ? std::move(*env) : Filter::parse_lenient(kDefaultDirectives));
    pipeline->writer_ = std::make_unique<WriterThread>(queue);
    pipeline->sink_ = std::make_shared<PipelineSink>(pipeline->filter_, queue, options.clock,
                                                     options.console, options.color);
    return pipeline;
}

Pipeline::~Pipeline() {
    stop();
}

std::shared_ptr<domain::log::Sink> Pipeline::install() const {
    auto previous = domain::log::install_sink(sink_);
    // 0 is passed on as no level at all and is not cast to a Level.
    domain::log::set_max_level(
        filter_->max_level() == 0
            ? std::nullopt
            : std::optional(static_cast<domain::log::Level>(filter_->max_level())));
    return previous;
}

void Pipeline::stop() {
    // Null only if start did not get as far as making the writer. The writer is kept after
    // stopping because queue() reaches the queue through it.
    if (writer_) {
        writer_->stop();
    }
}

void apply_level_to(const std::weak_ptr<FilterSlot>& slot, domain::LogLevel level) {
    auto filter = Filter::parse_lenient(directives_for(level));
    auto live = slot.lock();
    if (!live) {
        domain::log::warn(kLoggerTarget, "Could not change the log level",
                          {{"error", "subscriber no longer exists"}});
        return;
    }
    // The filter goes in before the gate and the message, so a new filter that shuts out info also
    // drops the message below.
    live->replace(std::move(filter));
    auto max = live->max_level();
    domain::log::set_max_level(max == 0 ? std::nullopt
                                        : std::optional(static_cast<domain::log::Level>(max)));
    domain::log::info(kLoggerTarget, "Log level changed",
                      {{"level", domain::settings::log_level_wire_name(level)}});
}

}  // namespace zuno::core::logger
