#pragma once
// The per-load secret that the top frame's bridge carries on every call: 32 random bytes as
// lowercase hexadecimal, compared in constant time.
#include <string>
#include <string_view>

namespace zuno::core::app {

std::string make_page_secret();
bool secrets_match(std::string_view expected, std::string_view given);

}  // namespace zuno::core::app
