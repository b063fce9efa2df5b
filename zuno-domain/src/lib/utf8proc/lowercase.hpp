#pragma once
// utf8proc's lowercase mapping of one code point.
namespace zuno::domain::lib::utf8proc {

char32_t to_lower(char32_t code_point) noexcept;

}  // namespace zuno::domain::lib::utf8proc
