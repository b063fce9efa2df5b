#pragma once
// The two forms of one record: the JSON line of the log file and the plain console line.
#include <cstdint>
#include <string>
#include <string_view>

#include "zuno/domain/log.hpp"

namespace zuno::core::logger {

// {"timestamp":…,"level":…,"fields":{"message":…, the record's fields in order},"target":…,
//  "threadId":"ThreadId(N)"} and a line feed.
std::string format_json_line(const domain::log::Record& record, std::string_view timestamp,
                             std::uint64_t thread_id);

// "<timestamp> <LEVEL> <message> name=value …" and a line feed; text values are quoted. With
// `color` the level (and the dimmed time) carry ANSI colour codes.
std::string format_console_line(const domain::log::Record& record, std::string_view timestamp,
                                bool color);

}  // namespace zuno::core::logger
