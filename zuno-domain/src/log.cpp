/*
 * Passes log records to one process-wide sink. A record first meets the level gate, a single
 * atomic read, and then the sink's own filter on level and target; with no sink installed it is
 * dropped. The sink is shared, so a thread that has loaded it can finish writing while another
 * thread replaces it.
 */
#include "zuno/domain/log.hpp"

#include <atomic>

namespace zuno::domain::log {
namespace {

// The one process-wide sink; swapped atomically so logging threads never lock.
std::atomic<std::shared_ptr<Sink>>& sink_slot() {
    // Built on first use, so code that logs during static initialization finds it ready.
    static std::atomic<std::shared_ptr<Sink>> slot;
    return slot;
}

// The gate of set_max_level: 0 closes it, otherwise the most verbose level let through.
std::atomic<std::uint8_t> max_level_gate{static_cast<std::uint8_t>(Level::Trace)};

bool gate_open(Level level) {
    // With the gate at `Info`, `Warn` passes and `Debug` does not.
    return static_cast<std::uint8_t>(level) <= max_level_gate.load(std::memory_order_relaxed);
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
    // Reached only by a value outside the enum.
    return "INFO";
}

std::shared_ptr<Sink> install_sink(std::shared_ptr<Sink> sink) {
    auto previous = sink_slot().exchange(std::move(sink));
    // Installing a sink reopens the gate, so `set_max_level` has to come after `install_sink` for
    // its limit to hold.
    max_level_gate.store(static_cast<std::uint8_t>(Level::Trace), std::memory_order_relaxed);
    return previous;
}

void set_max_level(std::optional<Level> level) {
    max_level_gate.store(level ? static_cast<std::uint8_t>(*level) : 0, std::memory_order_relaxed);
}

std::shared_ptr<Sink> current_sink() {
    return sink_slot().load();
}

bool enabled(Level level, std::string_view target) {
    if (!gate_open(level)) {
        return false;
    }
    auto sink = sink_slot().load();
    return sink && sink->enabled(level, target);
}

void write(Level level, std::string_view target, std::string message, std::vector<Field> fields) {
    if (!gate_open(level)) {
        return;
    }
    auto sink = sink_slot().load();
    if (!sink || !sink->enabled(level, target)) {
        return;
    }
    sink->write(Record{level, std::string(target), std::move(message), std::move(fields)});
}

}  // namespace zuno::domain::log
