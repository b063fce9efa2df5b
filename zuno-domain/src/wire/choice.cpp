#include "zuno/domain/wire/choice.hpp"

#include <cstdlib>

#include <fmt/format.h>

namespace zuno::domain::wire {

namespace {

ReadStatus match_name(const std::string& text, const std::vector<std::string>& names,
                      std::size_t& index) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == text) {
            index = i;
            return {};
        }
    }
    return std::unexpected(unknown_variant(text, names_view(names)));
}

}  // namespace

ReadStatus read_variant_name(const Value& in, const std::vector<std::string>& names,
                             std::string_view expected, std::size_t& index) {
    if (in.kind() == Value::Kind::String) {
        return match_name(in.as_string(), names, index);
    }
    if (in.kind() == Value::Kind::Object) {
        const Object& members = in.as_object();
        if (members.size() != 1) {
            return std::unexpected(invalid_value_text("map", "map with a single key"));
        }
        auto status = match_name(members.front().first, names, index);
        if (!status) {
            return status;
        }
        if (!members.front().second.is_null()) {
            return std::unexpected(invalid_type(members.front().second, "unit"));
        }
        return {};
    }
    return std::unexpected(invalid_type(in, expected));
}

ReadStatus read_variant_identifier(const Value& in, const std::vector<std::string>& names,
                                   std::size_t& index) {
    if (in.kind() != Value::Kind::String) {
        return std::unexpected(invalid_type(in, "variant identifier"));
    }
    return match_name(in.as_string(), names, index);
}

void abort_on_bad_description(std::string_view type_name, std::string_view problem) {
    fmt::print(stderr, "wire description of {}: {}\n", type_name, problem);
    std::abort();
}

}  // namespace zuno::domain::wire
