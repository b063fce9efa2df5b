#pragma once
// Splitting UTF-8 text at White_Space.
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

}  // namespace zuno::domain::text
