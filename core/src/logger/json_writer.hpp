#pragma once
// A small streaming JSON writer for log lines and crash markers. Unlike a JSON object in memory
// it writes members in the order given and allows one name twice (a log line holds two
// `message` members side by side). Strings are written as the wire codec writes them
// (`domain::wire::append_json_string`): text that is not valid UTF-8 gets U+FFFD in place of
// each ill-formed part, never refused.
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

}  // namespace zuno::core::logger
