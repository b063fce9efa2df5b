// The structural debug form of AudioError, as log lines record an error by its structure.
#include <fmt/format.h>

#include "zuno/audio/error.hpp"
#include "zuno/domain/wire/errors.hpp"

namespace zuno::audio {
namespace {

using namespace audio_errors;

// Writes either on one line or, when pretty, with one field per line and four spaces for each
// level of depth. Values are passed as callables and run in place, so nested records are appended
// in the right order and at the current depth. The target string is held by reference and must
// outlive the writer.
class DebugWriter {
  public:
    DebugWriter(std::string& out, bool pretty) : out_(out), pretty_(pretty) {}

    // Name { field: value, ... }
    template <class... Fields>
    void record(std::string_view name, Fields&&... fields) {
        out_ += name;
        out_ += " {";
        ++depth_;
        // The fields are written from left to right and share this flag, which lets the first one
        // go without a leading comma.
        bool first = true;
        (field(first, fields.first, fields.second), ...);
        // The depth falls before the last line break, so the closing brace lines up with the start
        // of the record.
        --depth_;
        if (pretty_) {
            newline();
        } else {
            out_ += " ";
        }
        out_ += "}";
    }

    // Name(payload)
    template <class Payload>
    void tuple(std::string_view name, Payload&& payload) {
        out_ += name;
        out_ += "(";
        if (pretty_) {
            ++depth_;
            newline();
            payload();
            // The pretty form puts a comma after the payload even though there is only one.
            out_ += ",";
            --depth_;
            newline();
        } else {
            payload();
        }
        out_ += ")";
    }

    void quoted(std::string_view text) { domain::wire::append_debug_quoted(out_, text); }
    void raw(std::string_view text) { out_ += text; }

    void source_error(const SourceError& e) {
        record("SourceError", std::pair{"origin", [&] { quoted(e.origin); }},
               std::pair{"code", [&] { raw(fmt::format("{}", e.code)); }},
               std::pair{"message", [&] { quoted(e.message); }});
    }

    void error(const AudioError& e);

  private:
    // On one line the separator comes before the field, giving { a: 1, b: 2 }; when pretty, each
    // field starts a new line and ends with a comma, the last one included.
    template <class Value>
    void field(bool& first, std::string_view name, Value& value) {
        if (pretty_) {
            newline();
        } else {
            out_ += first ? " " : ", ";
        }
        first = false;
        out_ += name;
        out_ += ": ";
        value();
        if (pretty_) {
            out_ += ",";
        }
    }
    void newline() {
        out_ += '\n';
        out_.append(static_cast<std::size_t>(depth_) * 4, ' ');
    }

    std::string& out_;
    bool pretty_;
    int depth_ = 0;
};

// The shape follows the data an alternative holds: a single text or a source error is written as a
// tuple, several fields as a record, and nothing more than the name otherwise. The special cases
// come first, and the general test for an error member catches the rest.
void DebugWriter::error(const AudioError& e) {
    const std::string_view name = audio_error_name(e);
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, NoSuchDevice>) {
                tuple(name, [&] { quoted(v.name); });
            } else if constexpr (std::is_same_v<T, Panicked>) {
                // The message comes from the failure itself, so it is quoted like other outside
                // text.
                tuple(name, [&] { quoted(v.message); });
            } else if constexpr (std::is_same_v<T, OpenFile>) {
                // OpenFile holds a path as well, and its source error is in a member called
                // source, so the general branch below would not match it.
                record(name, std::pair{"path", [&] { quoted(v.path); }},
                       std::pair{"source", [&] { source_error(v.source); }});
            } else if constexpr (std::is_same_v<T, Unavailable>) {
                tuple(name, [&] {
                    if (v.inner) {
                        // The same writer is used again, so the inner error continues at the
                        // current depth: Unavailable(NoOutputDevice) on one line.
                        error(*v.inner);
                    } else {
                        raw("None");
                    }
                });
            } else if constexpr (requires { v.error; }) {
                tuple(name, [&] { source_error(v.error); });
            } else {
                raw(name);
            }
        },
        e.value());
}

}  // namespace

std::string audio_error_debug(const AudioError& error, bool pretty) {
    std::string out;
    // The writer is a temporary that ends with this statement, before the string it refers to is
    // returned.
    DebugWriter(out, pretty).error(error);
    return out;
}

}  // namespace zuno::audio
