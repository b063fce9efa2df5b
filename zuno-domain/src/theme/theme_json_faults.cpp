// The generic faults of the JSON theme reader, in the strict reader's wording.
#include "theme/theme_json_reading.hpp"
#include "zuno/domain/wire/errors.hpp"
#include "zuno/domain/wire/value.hpp"

namespace zuno::domain::theme_json {
namespace {

// What the value is, as the reader's errors name it; a list or an object is not copied.
std::string found_of(const nlohmann::json& value) {
    if (value.is_array())
        return "sequence";
    if (value.is_object())
        return "map";
    return wire::found_text(wire::from_nlohmann(value));
}

}  // namespace

Fault wrong_type(const nlohmann::json& value, std::string_view expected) {
    return wire::invalid_type_text(found_of(value), expected);
}

Fault wrong_value(const nlohmann::json& value, std::string_view expected) {
    return wire::invalid_value_text(found_of(value), expected);
}

Read<std::size_t> field_from_name(std::string_view key, std::span<const std::string_view> names) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == key)
            return i;
    }
    return std::unexpected(wire::unknown_field(key, names));
}

}  // namespace zuno::domain::theme_json
