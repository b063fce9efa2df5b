#pragma once
// A JSON value as the strict reader sees it: objects keep their members in visiting order and
// may hold one key twice. Two ways in: an already parsed nlohmann value (members in byte order
// of their keys, one per key, the last duplicate having won) or JSON text read with a SAX pass
// (members in text order, duplicates kept so that readers can refuse them).
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace zuno::domain::wire {

class Value;
using Array = std::vector<Value>;
using Member = std::pair<std::string, Value>;
using Object = std::vector<Member>;

class Value {
  public:
    enum class Kind { Null, Bool, NegInt, UInt, Float, String, Array, Object };

    Value() = default;
    static Value null() { return Value(); }
    static Value boolean(bool b) { return Value(b); }
    // Integers are kept as unsigned when not negative and as signed only when negative, so
    // a value has one representation whichever reader made it.
    static Value integer(std::int64_t i);
    // A whole number written with a minus sign, kept signed even when it is zero ("-0"), for a
    // reader that must tell "-0" from "0".
    static Value signed_integer(std::int64_t i) { return Value(i); }
    static Value unsigned_integer(std::uint64_t u) { return Value(u); }
    static Value floating(double d) { return Value(d); }
    static Value string(std::string s) { return Value(std::move(s)); }
    static Value array(Array a) { return Value(std::move(a)); }
    static Value object(Object o) { return Value(std::move(o)); }

    Kind kind() const { return static_cast<Kind>(data_.index()); }
    bool is_null() const { return kind() == Kind::Null; }
    bool is_integer() const { return kind() == Kind::NegInt || kind() == Kind::UInt; }

    bool as_bool() const { return std::get<bool>(data_); }
    std::int64_t as_neg_int() const { return std::get<std::int64_t>(data_); }
    std::uint64_t as_uint() const { return std::get<std::uint64_t>(data_); }
    double as_float() const { return std::get<double>(data_); }
    const std::string& as_string() const { return std::get<std::string>(data_); }
    const Array& as_array() const { return std::get<Array>(data_); }
    Array& as_array() { return std::get<Array>(data_); }
    const Object& as_object() const { return std::get<Object>(data_); }
    Object& as_object() { return std::get<Object>(data_); }

    // The number as a double (integers converted); only for number kinds.
    double number_as_double() const;

    // Back to an nlohmann value (sorted keys, the last duplicate winning).
    nlohmann::json to_nlohmann() const;

  private:
    explicit Value(bool b) : data_(b) {}
    explicit Value(std::int64_t i) : data_(i) {}
    explicit Value(std::uint64_t u) : data_(u) {}
    explicit Value(double d) : data_(d) {}
    explicit Value(std::string s) : data_(std::move(s)) {}
    explicit Value(Array a) : data_(std::move(a)) {}
    explicit Value(Object o) : data_(std::move(o)) {}

    std::variant<std::monostate, bool, std::int64_t, std::uint64_t, double, std::string, Array,
                 Object>
        data_;
};

// From a parsed value: members in byte order of their keys, as nlohmann keeps them.
Value from_nlohmann(const nlohmann::json& json);
Value from_nlohmann(const nlohmann::ordered_json& json);

// What a reader of outside answers asks of the text pass beyond the defaults.
struct TextReadOptions {
    // The deepest nesting of arrays and objects read (the top level is depth 1); a deeper
    // text fails. 0 reads any depth. A bound keeps a hostile text from building a tree whose
    // destruction would overflow the stack.
    std::size_t max_depth = 0;
};

// The depth the readers of answers from online services allow.
inline constexpr std::size_t kAnswerDepthLimit = 64;

// From JSON text by a SAX pass: members in text order, repeated keys kept. Fails with a
// syntax error text when the input is not one complete JSON value (or is nested deeper than
// the options allow).
std::expected<Value, std::string> parse_text(std::string_view text, TextReadOptions options = {});

}  // namespace zuno::domain::wire
