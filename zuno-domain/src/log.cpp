#include "zuno/domain/log.hpp"

#include <atomic>

namespace zuno::domain::log {
namespace {

// The one process-wide sink; swapped atomically so logging threads never lock.
std::atomic<std::shared_ptr<Sink>>& sink_slot() {
    static std::atomic<std::shared_ptr<Sink>> slot;
    return slot;
}

}  // namespace

std::string_view level_name(Level level) {
    switch (level) {
        case Level::Error:
            return "ERROR";
        case Level::Warn:
            return "WARN";
        case Level::Info:
            return "INFO";
        case Level::Debug:
            return "DEBUG";
        case Level::Trace:
            return "TRACE";
    }
    return "INFO";
}

std::shared_ptr<Sink> install_sink(std::shared_ptr<Sink> sink) {
    return sink_slot().exchange(std::move(sink));
}

std::shared_ptr<Sink> current_sink() {
    return sink_slot().load();
}

bool enabled(Level level, std::string_view target) {
    auto sink = sink_slot().load();
    return sink && sink->enabled(level, target);
}

void write(Level level, std::string_view target, std::string message, std::vector<Field> fields) {
    auto sink = sink_slot().load();
    if (!sink || !sink->enabled(level, target)) {
        return;
    }
    sink->write(Record{level, std::string(target), std::move(message), std::move(fields)});
}

}  // namespace zuno::domain::log
