// One log line of the diagnostics file.
#include <array>
#include <string_view>

#include "zuno/core/diagnostics/diagnostics_text.hpp"
#include "zuno/domain/strip_invisible_chars.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::core::diagnostics {
namespace {

constexpr std::size_t kLogPartChars = 64;

// The fields whose value is a path: shown as their placeholder only.
constexpr std::array<std::string_view, 9> kPathFields = {
    "to", "dir", "path", "file", "root", "from", "folder", "backup", "destination"};

bool is_ascii_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_ascii_digit(char c) {
    return c >= '0' && c <= '9';
}

// The ASCII characters of `text` that `keep` accepts, at most 64 of them.
template <class Keep>
std::string kept_part(std::string_view text, Keep keep) {
    std::string out;
    for (const char c : text) {
        // The limit counts kept characters, so rejected ones do not use it up.
        if (out.size() == kLogPartChars) {
            break;
        }
        if (static_cast<unsigned char>(c) < 0x80 && keep(c)) {
            out += c;
        }
    }
    return out;
}

// A missing member and one that is not a string both give an empty text, so the caller needs no
// error path.
std::string string_member(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) {
        return {};
    }
    return it->get<std::string>();
}

// Strings come back without quotes, other values as JSON on one line: the number 3 gives `3` and a
// list gives `["a","b"]`.
std::string value_text(const nlohmann::json& value) {
    if (value.is_string()) {
        return value.get<std::string>();
    }
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The field's name picks the treatment, and the path names are tried first, so a path field is
// summarized whatever JSON type its value has.
std::string cleaned_field_value(std::string_view name, const nlohmann::json& value,
                                const redact::RedactionSet& set) {
    const std::string raw = value_text(value);
    for (const auto path_field : kPathFields) {
        if (name == path_field) {
            // The summary comes last because it works on the text in which known folders have
            // already been replaced.
            return redact::summarize_path_token(
                redact::redact_home_and_roots(set, domain::strip_invisible_chars(raw)));
        }
    }
    if (name == "location" || name == "backtrace") {
        return domain::strip_invisible_chars(
            redact::redact_home_and_roots(set, redact::clean_multiline_text(raw)));
    }
    if (value.is_string()) {
        return domain::strip_invisible_chars(redact::sanitize_report_text(set, raw));
    }
    return domain::strip_invisible_chars(raw);
}

// Builds `timestamp level target: message name=value ...`. For example, timestamp `10:20:30Z`,
// level `WARN`, target `a::b` and fields `{"message": "slow", "n": 3}` give `10:20:30Z WARN a::b:
// slow n=3`. The separators are written even when a part is empty, so an object without these
// members renders as two spaces and a colon.
std::string render_object(const nlohmann::json& object, const redact::RedactionSet& set) {
    std::string line = kept_part(string_member(object, "timestamp"), [](char c) {
        return is_ascii_digit(c) || c == '+' || c == '-' || c == '.' || c == ':' || c == 'T' ||
               c == 'Z';
    });
    line += ' ';
    line += kept_part(string_member(object, "level"), is_ascii_letter);
    line += ' ';
    line += kept_part(string_member(object, "target"), [](char c) {
        return is_ascii_letter(c) || is_ascii_digit(c) || c == ':' || c == '_';
    });
    line += ':';
    const auto fields = object.find("fields");
    // Without a `fields` object the line ends at the colon.
    if (fields == object.end() || !fields->is_object()) {
        return line;
    }
    if (const auto message = fields->find("message"); message != fields->end()) {
        line += ' ';
        line +=
            domain::strip_invisible_chars(redact::sanitize_report_text(set, value_text(*message)));
    }
    // The object keeps its keys in ascending byte order.
    for (const auto& [key, value] : fields->items()) {
        // The message was already written ahead of the other fields and would appear twice without
        // this test.
        if (key == "message") {
            continue;
        }
        // The filtered name is both shown and used to choose the value's treatment, so a key
        // `path!` is printed as `path` and handled as a path.
        const std::string name = kept_part(key, [](char c) {
            return is_ascii_letter(c) || is_ascii_digit(c) || c == '.' || c == '_';
        });
        line += ' ';
        line += name;
        line += '=';
        line += cleaned_field_value(name, value, set);
    }
    return line;
}

}  // namespace

// Accepts any text. The `false` passed to `parse` makes bad JSON come back as a discarded value
// instead of an exception; such a line, or valid JSON that is not an object, such as `42`, is
// cleaned as plain text.
std::string render_log_line(std::string_view line, const redact::RedactionSet& set) {
    auto parsed = nlohmann::json::parse(line, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        return domain::strip_invisible_chars(redact::sanitize_report_text(set, line));
    }
    return render_object(parsed, set);
}

}  // namespace zuno::core::diagnostics
