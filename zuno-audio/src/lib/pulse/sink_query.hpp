#pragma once
// One look at the sound server's sinks and its default sink, on a connection and main loop of
// its own, so that any number of threads can ask at once.
#include <chrono>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "zuno/audio/error.hpp"

namespace zuno::audio::pulse {

// The client name the sound server shows for this program.
inline constexpr const char* kClientName = "Zuno";

struct SinkEntry {
    std::string name;                        // the server's internal name
    std::optional<std::string> description;  // the name people see
    std::uint32_t rate = 0;
    std::uint8_t channels = 0;
};

struct SinkSnapshot {
    std::optional<std::string> default_sink;  // by internal name
    std::vector<SinkEntry> sinks;             // in the server's order
};

std::expected<SinkSnapshot, SourceError> query_sinks(std::chrono::milliseconds limit);

}  // namespace zuno::audio::pulse
