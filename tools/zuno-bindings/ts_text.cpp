/*
 * Spells small pieces of TypeScript source from names and documentation, with no state kept
 * between calls. Property keys pass through the identifier test and fall back on the quoted
 * literal, and import paths use the same literal. Documentation is split into lines first, a
 * deprecation then adds one more, and the line count decides the shape of the block.
 */
#include "ts_text.hpp"

#include <vector>

#include <fmt/format.h>

namespace zuno::bindings {

namespace {

bool is_identifier_start(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
}

bool is_identifier_part(char c) {
    return is_identifier_start(c) || (c >= '0' && c <= '9');
}

// The documentation's lines: a stored line keeps its leading space, a bare one gets one, and a
// comment's end inside the text is broken so it cannot close the block.
std::vector<std::string> doc_lines(std::string_view docs) {
    std::vector<std::string> lines;
    if (docs.empty()) {
        return lines;
    }
    std::size_t start = 0;
    while (true) {
        const auto end = docs.find('\n', start);
        std::string line(docs.substr(start, end == std::string_view::npos ? end : end - start));
        for (std::size_t at = line.find("*/"); at != std::string::npos; at = line.find("*/", at)) {
            line.replace(at, 2, "*\\/");
        }
        if (!line.empty() && line.front() != ' ') {
            line.insert(0, 1, ' ');
        }
        lines.push_back(std::move(line));
        if (end == std::string_view::npos) {
            break;
        }
        // Text ending in a line feed gives one more, empty line: `a\n` becomes ` a` and an empty
        // one.
        start = end + 1;
    }
    return lines;
}

}  // namespace

std::string ts_string_literal(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    out += fmt::format("\\u{:04x}", static_cast<unsigned>(c));
                } else {
                    out += c;
                }
        }
    }
    out += '"';
    return out;
}

bool is_ts_identifier(std::string_view name) {
    if (name.empty() || !is_identifier_start(name.front())) {
        return false;
    }
    for (char c : name) {
        if (!is_identifier_part(c)) {
            return false;
        }
    }
    return true;
}

std::string ts_property_key(std::string_view name) {
    return is_ts_identifier(name) ? std::string(name) : ts_string_literal(name);
}

std::string jsdoc(std::string_view docs,
                  const std::optional<domain::wire::Deprecation>& deprecation,
                  std::string_view indent) {
    auto lines = doc_lines(docs);
    if (deprecation) {
        std::string line = " @deprecated";
        if (!deprecation->since.empty()) {
            line += " since " + deprecation->since;
        }
        if (!deprecation->note.empty()) {
            // With since `2.0` and note `use b` the line reads ` @deprecated since 2.0: use b`;
            // with the note alone, ` @deprecated use b`.
            line += (deprecation->since.empty() ? " " : ": ") + deprecation->note;
        }
        lines.push_back(std::move(line));
    }
    if (lines.empty()) {
        return {};
    }
    if (lines.size() == 1) {
        return fmt::format("{}/**{} */\n", indent, lines.front());
    }
    std::string out = fmt::format("{}/**\n", indent);
    for (const auto& line : lines) {
        out += fmt::format("{} *{}\n", indent, line);
    }
    out += fmt::format("{} */\n", indent);
    return out;
}

std::string method_name(std::string_view command) {
    std::string out;
    for (std::size_t i = 0; i < command.size(); ++i) {
        // The zero byte stands for the next character at the end, so a trailing underscore is
        // kept. In `a__b` the first underscore is copied, since another follows it, and the second
        // raises the letter: `a_B`.
        const char next = i + 1 < command.size() ? command[i + 1] : '\0';
        if (command[i] == '_' && ((next >= 'a' && next <= 'z') || (next >= '0' && next <= '9'))) {
            out += (next >= 'a' && next <= 'z') ? char(next - 'a' + 'A') : next;
            ++i;
        } else {
            out += command[i];
        }
    }
    return out;
}

std::string type_imports(const std::set<std::string>& names, std::string_view from) {
    if (names.empty()) {
        return {};
    }
    std::string out = "import type {\n";
    for (const auto& name : names) {
        out += "  " + name + ",\n";
    }
    return out + "} from " + ts_string_literal(from) + ";\n";
}

}  // namespace zuno::bindings
