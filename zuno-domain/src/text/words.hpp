#pragma once
// Splitting UTF-8 text at White_Space, and ASCII-only case helpers.
#include <string>
#include <string_view>
#include <vector>

namespace zuno::domain::text {

// The text up to its first white-space character, and the rest after that character.
struct HeadAndRest {
    std::string_view head;
    std::string_view rest;
};
HeadAndRest split_first_word(std::string_view text) noexcept;

// The non-empty runs between white-space characters.
std::vector<std::string_view> split_words(std::string_view text);

// a to z become A to Z; every other byte stays.
std::string ascii_upper(std::string_view text);

bool starts_with_ascii_ci(std::string_view text, std::string_view prefix) noexcept;
bool equals_ascii_ci(std::string_view a, std::string_view b) noexcept;

}  // namespace zuno::domain::text
