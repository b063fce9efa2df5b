/*
 * Asks the shared filter slot about levels and turns each record into a JSON line for the queue
 * and, with a console set, a console line.
 */
#include "logger/pipeline_sink.hpp"

#include "logger/line_format.hpp"
#include "logger/thread_id.hpp"

namespace zuno::core::logger {

bool PipelineSink::enabled(domain::log::Level level, std::string_view target) const {
    return filter_->enabled(level, target);
}

void PipelineSink::write(domain::log::Record record) {
    // Read once, so both copies of a record show the same time.
    auto timestamp = format_log_timestamp(clock_());
    queue_->offer(format_json_line(record, timestamp, current_log_thread_id()));
    if (console_ != nullptr) {
        auto line = format_console_line(record, timestamp, color_);
        std::fwrite(line.data(), 1, line.size(), console_);
    }
}

}  // namespace zuno::core::logger
