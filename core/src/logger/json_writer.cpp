/*
 * Appends JSON text straight to the caller's string, which must outlive the writer. has_member_
 * works as a stack of open objects, and key() alone uses it to place commas; the value methods
 * just append. Nothing checks the order of calls, so the caller must follow each key with exactly
 * one value or nested object.
 */
#include "logger/json_writer.hpp"

#include <cmath>

#include <fmt/format.h>

#include "zuno/domain/wire/json_text.hpp"

namespace zuno::core::logger {

JsonWriter& JsonWriter::begin_object() {
    out_.push_back('{');
    has_member_.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::end_object() {
    out_.push_back('}');
    if (!has_member_.empty()) {
        has_member_.pop_back();
    }
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
    if (!has_member_.empty()) {
        if (has_member_.back()) {
            out_.push_back(',');
        }
        // Set before the value is written, so a nested object already counts as its parent's
        // member and the parent's next key gets a comma after it.
        has_member_.back() = true;
    }
    domain::wire::append_json_string(out_, name);
    out_.push_back(':');
    return *this;
}

JsonWriter& JsonWriter::string(std::string_view text) {
    domain::wire::append_json_string(out_, text);
    return *this;
}

JsonWriter& JsonWriter::number(std::int64_t value) {
    fmt::format_to(std::back_inserter(out_), "{}", value);
    return *this;
}

JsonWriter& JsonWriter::number(std::uint64_t value) {
    fmt::format_to(std::back_inserter(out_), "{}", value);
    return *this;
}

JsonWriter& JsonWriter::number(double value) {
    // JSON has no notation for NaN or infinity.
    if (!std::isfinite(value)) {
        out_ += "null";
    } else {
        fmt::format_to(std::back_inserter(out_), "{}", value);
    }
    return *this;
}

JsonWriter& JsonWriter::boolean(bool value) {
    out_ += value ? "true" : "false";
    return *this;
}

}  // namespace zuno::core::logger
