/*
 * Moves data between wire Value trees and nlohmann JSON, and parses JSON text into a Value. An
 * already parsed document goes through convert, which walks it recursively. Text goes through
 * TreeBuilder instead, because a parsed nlohmann::json would have sorted the members and merged
 * repeated keys before this code saw them. parse_text runs the builder over the SAX events first
 * and then calls finish, which hands over either the finished root or the stored error text.
 */
#include "zuno/domain/wire/value.hpp"

#include <fmt/format.h>

namespace zuno::domain::wire {

// Folds non-negative input into the unsigned kind, so a number has one kind whatever its source
// type: a signed 5 becomes UInt, and only values such as -5 become NegInt.
Value Value::integer(std::int64_t i) {
    if (i >= 0) {
        return Value(static_cast<std::uint64_t>(i));
    }
    return Value(i);
}

// Integers beyond 2^53 may be rounded: 9007199254740993 comes back as 9007199254740992. A value
// that is no number gives 0.0, so check kind() first where a real zero matters.
double Value::number_as_double() const {
    switch (kind()) {
        case Kind::NegInt:
            return static_cast<double>(as_neg_int());
        case Kind::UInt:
            return static_cast<double>(as_uint());
        case Kind::Float:
            return as_float();
        default:
            return 0.0;
    }
}

// Makes a deep copy by recursion, using one call level for each level of nesting.
nlohmann::json Value::to_nlohmann() const {
    switch (kind()) {
        case Kind::Null:
            return nullptr;
        case Kind::Bool:
            return as_bool();
        case Kind::NegInt:
            return as_neg_int();
        case Kind::UInt:
            return as_uint();
        case Kind::Float:
            return as_float();
        case Kind::String:
            return as_string();
        case Kind::Array: {
            nlohmann::json out = nlohmann::json::array();
            for (const auto& element : as_array()) {
                out.push_back(element.to_nlohmann());
            }
            return out;
        }
        case Kind::Object: {
            nlohmann::json out = nlohmann::json::object();
            for (const auto& [key, member] : as_object()) {
                // Assignment by key merges repeats, the last one winning, and nlohmann::json sorts
                // its keys: members b=1, a=2, b=3 come out as a=2, b=3.
                out[key] = member.to_nlohmann();
            }
            return out;
        }
    }
    return nullptr;
}

namespace {

// A template because json and ordered_json are different types that share the same value_t
// enumeration.
template <class Json>
Value convert(const Json& json) {
    switch (json.type()) {
        case nlohmann::json::value_t::null:
        case nlohmann::json::value_t::discarded:
            return Value::null();
        case nlohmann::json::value_t::boolean:
            return Value::boolean(json.template get<bool>());
        case nlohmann::json::value_t::number_integer:
            // A json built in code from a signed 5 has this type too, so integer() is needed to
            // bring it to the same kind as a parsed 5.
            return Value::integer(json.template get<std::int64_t>());
        case nlohmann::json::value_t::number_unsigned:
            return Value::unsigned_integer(json.template get<std::uint64_t>());
        case nlohmann::json::value_t::number_float:
            return Value::floating(json.template get<double>());
        case nlohmann::json::value_t::string:
            return Value::string(json.template get_ref<const std::string&>());
        case nlohmann::json::value_t::binary:
            return Value::null();
        case nlohmann::json::value_t::array: {
            Array out;
            out.reserve(json.size());
            for (const auto& element : json) {
                out.push_back(convert(element));
            }
            return Value::array(std::move(out));
        }
        case nlohmann::json::value_t::object: {
            Object out;
            out.reserve(json.size());
            // Follows the source's own order: sorted by key for json, insertion order for
            // ordered_json.
            for (auto it = json.begin(); it != json.end(); ++it) {
                out.emplace_back(it.key(), convert(it.value()));
            }
            return Value::object(std::move(out));
        }
    }
    return Value::null();
}

// Builds a Value tree from SAX events, keeping member order and repeated keys.
class TreeBuilder final : public nlohmann::json_sax<nlohmann::json> {
  public:
    explicit TreeBuilder(TextReadOptions options) : options_(options) {}

    bool null() override { return put(Value::null()); }
    bool boolean(bool b) override { return put(Value::boolean(b)); }
    bool number_integer(number_integer_t i) override { return put(Value::integer(i)); }
    bool number_unsigned(number_unsigned_t u) override { return put(Value::unsigned_integer(u)); }
    // nlohmann also reports integers too large for 64 bits here, so 18446744073709551616 becomes a
    // double. The number's original spelling is dropped.
    bool number_float(number_float_t d, const string_t&) override {
        return put(Value::floating(d));
    }
    bool string(string_t& s) override { return put(Value::string(std::move(s))); }
    bool binary(binary_t&) override { return put(Value::null()); }
    // The size argument is ignored, as JSON text does not announce a member count. Returning false
    // makes nlohmann stop parsing.
    bool start_object(std::size_t) override {
        if (too_deep())
            return false;
        stack_.push_back(Frame{Value::object({}), {}});
        return true;
    }
    // The key waits in its own object's frame until the value is complete. In {"a":{"b":1}} the
    // outer frame keeps "a" while the inner one handles "b".
    bool key(string_t& k) override {
        stack_.back().pending_key = std::move(k);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override {
        if (too_deep())
            return false;
        stack_.push_back(Frame{Value::array({}), {}});
        return true;
    }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& ex) override {
        error_ = fmt::format("invalid JSON at byte {}: {}", position, describe(ex));
        return false;
    }

    // A non-empty error_ is the one sign of failure. The root is moved out, so call this once,
    // after the parse has ended.
    std::expected<Value, std::string> finish() {
        if (!error_.empty()) {
            return std::unexpected(error_);
        }
        return std::move(root_);
    }

  private:
    // One container that is still open; pending_key has no use while the value is an array.
    struct Frame {
        Value value;
        std::string pending_key;
    };

    static std::string describe(const nlohmann::detail::exception& ex) {
        // nlohmann prefixes "[json.exception.parse_error.101] parse error at line 1, column 2: ".
        std::string_view what = ex.what();
        auto colon = what.rfind(": ");
        return std::string(colon == std::string_view::npos ? what : what.substr(colon + 2));
    }

    // One more level would pass the bound: the pass stops and the text fails.
    bool too_deep() {
        // A bound of 0 means no limit. With a bound of 2, [[1]] passes, and the third bracket of
        // [[[ is refused because two frames are already open.
        if (options_.max_depth == 0 || stack_.size() < options_.max_depth)
            return false;
        error_ = fmt::format("JSON nested deeper than {} levels", options_.max_depth);
        return true;
    }

    // Places a finished value: as the root when nothing is open, otherwise in the innermost
    // container. Appending without looking for the key is what keeps repeats.
    bool put(Value v) {
        if (stack_.empty()) {
            root_ = std::move(v);
            return true;
        }
        Frame& top = stack_.back();
        if (top.value.kind() == Value::Kind::Object) {
            top.value.as_object().emplace_back(std::move(top.pending_key), std::move(v));
        } else {
            top.value.as_array().push_back(std::move(v));
        }
        return true;
    }

    bool close() {
        Value done = std::move(stack_.back().value);
        // The frame must be gone before put runs, or the container would be added to itself
        // instead of to its parent.
        stack_.pop_back();
        return put(std::move(done));
    }

    TextReadOptions options_;
    std::vector<Frame> stack_;
    Value root_;
    std::string error_;
};

}  // namespace

Value from_nlohmann(const nlohmann::json& json) {
    return convert(json);
}
Value from_nlohmann(const nlohmann::ordered_json& json) {
    return convert(json);
}

std::expected<Value, std::string> parse_text(std::string_view text, TextReadOptions options) {
    TreeBuilder builder(options);
    // The two flags demand that the whole input is consumed and that comments are errors. The
    // returned bool can be ignored because each stop by the builder leaves a text in error_.
    nlohmann::json::sax_parse(text, &builder, nlohmann::json::input_format_t::json, true, false);
    auto value = builder.finish();
    // nlohmann's lexer takes a NUL byte for the end of the input, so a value followed by a NUL
    // and anything at all parses. A NUL is never JSON text: refuse it where it stands.
    if (const auto nul = text.find('\0'); value && nul != std::string_view::npos) {
        // Adds 1 to match nlohmann's positions, which count bytes from 1: a NUL right after a
        // one-digit value is reported at byte 2.
        return std::unexpected(
            fmt::format("invalid JSON at byte {}: unexpected NUL byte after the value", nul + 1));
    }
    return value;
}

}  // namespace zuno::domain::wire
