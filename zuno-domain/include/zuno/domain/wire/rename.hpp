#pragma once
// Rename rules that turn declared names into wire names: fields are declared in snake_case,
// variants in PascalCase.
#include <cstdint>
#include <string>
#include <string_view>

namespace zuno::domain::wire {

enum class Rename : std::uint8_t {
    None,
    Lowercase,           // "lowercase"
    Uppercase,           // "UPPERCASE"
    PascalCase,          // "PascalCase"
    CamelCase,           // "camelCase"
    SnakeCase,           // "snake_case"
    ScreamingSnakeCase,  // "SCREAMING_SNAKE_CASE"
    KebabCase,           // "kebab-case"
};

std::string_view rename_rule_name(Rename rule);
// `DustOff` → "dust_off" under SnakeCase, "dustoff" under Lowercase, "dustOff" under CamelCase.
std::string apply_to_variant(Rename rule, std::string_view variant);
// `remaining_ms` → "remainingMs" under CamelCase.
std::string apply_to_field(Rename rule, std::string_view field);

}  // namespace zuno::domain::wire
