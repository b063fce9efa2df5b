// The autostart entry's text. The program's path may hold spaces, "%", quotes or "$": it is
// quoted by the desktop entry rules and then escaped as a string value, never written raw.
#include <string_view>

#include "zuno/core/integration/autostart/autostart_entry.hpp"

namespace zuno::core::integration::autostart {
namespace {

// The characters that make an Exec argument need quotes.
constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
// The characters escaped by a backslash inside the quotes.
constexpr std::string_view kEscapedInQuotes = "\"`$\\";

// The string escapes of a desktop entry value: backslash, line breaks and tab.
std::string escape_string_value(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace

std::string quote_exec_argument(std::string_view argument) {
    const bool quoted = argument.empty() || argument.find_first_of(kReserved) != std::string::npos;
    std::string out;
    if (quoted) {
        out += '"';
    }
    for (char c : argument) {
        if (c == '%') {
            out += "%%";
            continue;
        }
        if (quoted && kEscapedInQuotes.find(c) != std::string_view::npos) {
            out += '\\';
        }
        out += c;
    }
    if (quoted) {
        out += '"';
    }
    return out;
}

namespace {

std::string exec_line(const std::filesystem::path& program) {
    const std::string& path = program.native();
    if (path.find('%') == std::string::npos) {
        return quote_exec_argument(path);
    }
    // GLib checks that the Exec line's program exists before it turns "%%" back into "%", so a
    // path with a percent sign is started through the shell, which runs it as its "$0".
    return "/bin/sh -c " + quote_exec_argument(R"(exec "$0")") + " " + quote_exec_argument(path);
}

}  // namespace

std::string autostart_entry_text(const std::filesystem::path& program) {
    std::string text = "[Desktop Entry]\n";
    text += "Type=Application\n";
    text += "Name=Zuno\n";
    text += "Exec=" + escape_string_value(exec_line(program)) + "\n";
    text += "Terminal=false\n";
    return text;
}

}  // namespace zuno::core::integration::autostart
