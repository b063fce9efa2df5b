#pragma once
// A small streaming JSON writer for log lines and crash markers. Unlike a JSON object in memory
// it writes members in the order given and allows one name twice (a log line holds two
// `message` members side by side). Text that is not valid UTF-8 is written with U+FFFD in place
// of each bad byte, never refused.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zuno::core::logger {

class JsonWriter {
  public:
    explicit JsonWriter(std::string& out) : out_(out) {}

    JsonWriter& begin_object();
    JsonWriter& end_object();
    JsonWriter& key(std::string_view name);
    JsonWriter& string(std::string_view text);
    JsonWriter& number(std::int64_t value);
    JsonWriter& number(std::uint64_t value);
    JsonWriter& number(double value);  // not finite: null
    JsonWriter& boolean(bool value);

  private:
    std::string& out_;
    // One entry per open object: whether it already holds a member.
    std::vector<bool> has_member_;
};

// Appends `text` as a JSON string (quotes included): the short escapes for quote, backslash,
// \b \f \n \r \t, \u00xx with lower-case digits for other control characters, everything else
// as UTF-8.
void append_json_string(std::string& out, std::string_view text);

}  // namespace zuno::core::logger
