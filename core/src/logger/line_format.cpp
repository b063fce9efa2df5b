/*
 * Renders one log record as text, either as a JSON object through JsonWriter or as a console line
 * built by hand. Both put the message first and then the record's fields in their order, and both
 * end with a line feed, so finished lines can be joined without a separator. Only the JSON form
 * carries the target and the thread id.
 */
#include "logger/line_format.hpp"

#include <fmt/format.h>

#include "logger/json_writer.hpp"
#include "zuno/domain/wire/json_text.hpp"

namespace zuno::core::logger {
namespace {

using domain::log::Level;

void write_value(JsonWriter& json, const domain::log::FieldValue& value) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) {
                json.string(v);
            } else if constexpr (std::is_same_v<T, bool>) {
                // A bool needs its own branch: passed to number() it would be ambiguous between
                // the three overloads. For the same reason a new alternative such as plain int
                // would not compile until it is converted to one of their types.
                json.boolean(v);
            } else {
                json.number(v);
            }
        },
        value);
}

std::string_view color_of(Level level) {
    switch (level) {
        case Level::Error:
            return "\x1b[31m";
        case Level::Warn:
            return "\x1b[33m";
        case Level::Info:
            return "\x1b[32m";
        case Level::Debug:
            return "\x1b[34m";
        case Level::Trace:
            return "\x1b[35m";
    }
    // Reached only by a value outside the enumerators; the level then appears without a colour.
    return "";
}

}  // namespace

std::string format_json_line(const domain::log::Record& record, std::string_view timestamp,
                             std::uint64_t thread_id) {
    std::string line;
    // Only saves reallocations; a line with many fields still grows beyond it.
    line.reserve(160 + record.message.size());
    JsonWriter json(line);
    json.begin_object();
    json.key("timestamp").string(timestamp);
    json.key("level").string(domain::log::level_name(record.level));
    json.key("fields").begin_object();
    json.key("message").string(record.message);
    for (const auto& field : record.fields) {
        json.key(field.name);
        write_value(json, field.value);
    }
    // Closes "fields"; the target and the thread id belong to the outer object.
    json.end_object();
    json.key("target").string(record.target);
    json.key("threadId").string(fmt::format("ThreadId({})", thread_id));
    json.end_object();
    line.push_back('\n');
    return line;
}

std::string format_console_line(const domain::log::Record& record, std::string_view timestamp,
                                bool color) {
    std::string line;
    auto level = domain::log::level_name(record.level);
    if (color) {
        // The time is dimmed and reset, then the level is coloured and reset, so the message keeps
        // the terminal's normal colour. Padding to five characters lines messages up: a
        // four-letter level name gets one space in front.
        fmt::format_to(std::back_inserter(line), "\x1b[2m{}\x1b[0m {}{:>5}\x1b[0m {}", timestamp,
                       color_of(record.level), level, record.message);
    } else {
        fmt::format_to(std::back_inserter(line), "{} {:>5} {}", timestamp, level, record.message);
    }
    for (const auto& field : record.fields) {
        line.push_back(' ');
        line += field.name;
        line.push_back('=');
        if (const auto* text = std::get_if<std::string>(&field.value)) {
            // Quoting keeps a text with spaces recognisable as one value, as in name="a b".
            domain::wire::append_json_string(line, *text);
        } else {
            // The visitor is compiled for strings too, but a string has already taken the branch
            // above.
            std::visit([&](const auto& v) { fmt::format_to(std::back_inserter(line), "{}", v); },
                       field.value);
        }
    }
    line.push_back('\n');
    return line;
}

}  // namespace zuno::core::logger
