#include "zuno/core/json/json_text.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace zuno::core::json {
namespace {

// nlohmann's serializer does the escaping and the number forms; malformed UTF-8 becomes U+FFFD
// instead of a throw.
std::string dump_scalar(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

void append_string(std::string& out, std::string_view text) {
    out += dump_scalar(nlohmann::json(std::string(text)));
}

void append_int(std::string& out, std::int64_t value) {
    fmt::format_to(std::back_inserter(out), "{}", value);
}

void append_uint(std::string& out, std::uint64_t value) {
    fmt::format_to(std::back_inserter(out), "{}", value);
}

void append_double(std::string& out, double value) {
    out += dump_scalar(nlohmann::json(value));
}

void append_bool(std::string& out, bool value) {
    out += value ? "true" : "false";
}

}  // namespace zuno::core::json
