#pragma once
// ICU's Alphabetic property.
namespace zuno::store::lib::icu {

bool is_alphabetic(char32_t code_point) noexcept;

}  // namespace zuno::store::lib::icu
