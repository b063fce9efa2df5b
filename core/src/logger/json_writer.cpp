#include "logger/json_writer.hpp"

#include <cmath>

#include <fmt/format.h>

#include "zuno/domain/hex.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::core::logger {

void append_json_string(std::string& out, std::string_view text) {
    out.push_back('"');
    for (std::size_t i = 0; i < text.size();) {
        // Runs of printable ASCII without quote or backslash are copied at once.
        std::size_t run = i;
        while (run < text.size()) {
            auto r = static_cast<unsigned char>(text[run]);
            if (r < 0x20 || r >= 0x80 || r == '"' || r == '\\') {
                break;
            }
            ++run;
        }
        if (run > i) {
            out.append(text.substr(i, run - i));
            i = run;
            continue;
        }
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            switch (c) {
                case '"':
                    out += "\\\"";
                    break;
                case '\\':
                    out += "\\\\";
                    break;
                case '\b':
                    out += "\\b";
                    break;
                case '\f':
                    out += "\\f";
                    break;
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                default:
                    if (c < 0x20) {
                        out += "\\u00";
                        domain::append_hex(out, static_cast<std::uint8_t>(c));
                    } else {
                        out.push_back(static_cast<char>(c));
                    }
            }
            continue;
        }
        const auto step = domain::text::read_code_point(text, i);
        if (step.well_formed) {
            out.append(text.substr(i, step.length));
        } else {
            domain::text::append_utf8(out, domain::text::kReplacementCharacter);
        }
        i += step.length;
    }
    out.push_back('"');
}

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
        has_member_.back() = true;
    }
    append_json_string(out_, name);
    out_.push_back(':');
    return *this;
}

JsonWriter& JsonWriter::string(std::string_view text) {
    append_json_string(out_, text);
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
