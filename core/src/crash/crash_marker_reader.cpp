/*
 * Parses a crash marker with a SAX handler that fills a CrashReport as the text is read and stops
 * at the first broken rule. `open` and `close` track the nesting depth; at depth 1 a key selects
 * the field for the next string, or a counter does so in the array form. Values nested deeper
 * belong to unknown members and need only be valid JSON. A callback stops the parse by returning
 * false with the reason in `error`, which read_crash_marker returns in place of the report.
 */
#include "crash/crash_marker_reader.hpp"

#include <array>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace zuno::core::crash {
namespace {

using Json = nlohmann::json;

// The fields in their declared order (also the order of the array form).
std::array<std::string*, 6> fields_of(CrashReport& r) {
    // The order must match `kNames` in field_index, since both are used with the same index. The
    // pointers refer into `r` and are valid only while it lives.
    return {&r.version, &r.timestamp, &r.message, &r.location, &r.thread, &r.backtrace};
}

// Returns -1 for an unknown name, which the callbacks take as the sign to skip the member's value.
int field_index(std::string_view name) {
    static constexpr std::array<std::string_view, 6> kNames{"version",  "timestamp", "message",
                                                            "location", "thread",    "backtrace"};
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// A SAX pass: the document is checked in text order, so a repeated member name is seen.
class MarkerSax : public nlohmann::json_sax<Json> {
  public:
    CrashReport report;
    std::string error;

    bool null() override { return scalar("null"); }
    bool boolean(bool) override { return scalar("a boolean"); }
    bool number_integer(number_integer_t) override { return scalar("a number"); }
    bool number_unsigned(number_unsigned_t) override { return scalar("a number"); }
    bool number_float(number_float_t, const string_t&) override { return scalar("a number"); }
    bool binary(binary_t&) override { return scalar("binary data"); }

    bool string(string_t& value) override {
        if (depth_ == 0) {
            return fail("a crash report must be an object or an array, found a string");
        }
        // In the array form position picks the field: `["1.2", "noon"]` sets version and timestamp
        // and leaves the other four empty. A seventh string is an error.
        if (depth_ == 1 && kind_ == Kind::Array) {
            if (array_count_ >= 6) {
                return fail("a crash report array holds at most 6 strings");
            }
            *fields_of(report)[array_count_++] = std::move(value);
        } else if (depth_ == 1 && current_field_ >= 0) {
            *fields_of(report)[current_field_] = std::move(value);
        }
        return true;
    }

    bool start_object(std::size_t) override { return open(Kind::Object); }
    bool start_array(std::size_t) override { return open(Kind::Array); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool key(string_t& name) override {
        if (depth_ == 1) {
            // Unknown names are recorded too, so `{"x": 1, "x": 2}` fails although `x` itself is
            // skipped. Names inside nested objects are not compared.
            if (!seen_.insert(name).second) {
                return fail(fmt::format("duplicate field `{}`", name));
            }
            current_field_ = field_index(name);
        }
        return true;
    }

    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& e) override {
        // Keeps a reason that was set earlier and takes the parser's own text otherwise.
        if (error.empty()) {
            error = e.what();
        }
        return false;
    }

  private:
    enum class Kind { Object, Array };

    bool fail(std::string text) {
        error = std::move(text);
        return false;
    }

    bool scalar(std::string_view what) {
        if (depth_ == 0) {
            return fail(
                fmt::format("a crash report must be an object or an array, found {}", what));
        }
        if (depth_ == 1 && (kind_ == Kind::Array || current_field_ >= 0)) {
            return fail(fmt::format("invalid type: {}, expected a string", what));
        }
        return true;
    }

    bool open(Kind kind) {
        // `kind_` is set at depth 0 alone, so it keeps describing the outermost container while
        // nested ones open and close.
        if (depth_ == 0) {
            kind_ = kind;
        } else if (depth_ == 1 && (kind_ == Kind::Array || current_field_ >= 0)) {
            return fail(kind == Kind::Object ? "invalid type: an object, expected a string"
                                             : "invalid type: an array, expected a string");
        }
        ++depth_;
        return true;
    }

    bool close() {
        --depth_;
        if (depth_ == 1) {
            current_field_ = -1;
        }
        return true;
    }

    int depth_ = 0;
    Kind kind_ = Kind::Object;
    // Index of the known field whose value comes next, or -1 when the current member is unknown or
    // there is none.
    int current_field_ = -1;
    std::size_t array_count_ = 0;
    std::set<std::string, std::less<>> seen_;
};

}  // namespace

std::expected<CrashReport, std::string> read_crash_marker(std::string_view bytes) {
    MarkerSax sax;
    // The final `true` selects strict parsing, in which the input must end after the document.
    bool ok = Json::sax_parse(bytes.begin(), bytes.end(), &sax,
                              nlohmann::json::input_format_t::json, true);
    if (!ok) {
        return std::unexpected(sax.error.empty() ? std::string("invalid crash report") : sax.error);
    }
    return std::move(sax.report);
}

}  // namespace zuno::core::crash
