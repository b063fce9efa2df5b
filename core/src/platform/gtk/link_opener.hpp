#pragma once
// Handing a link (a "mailto:" draft, a web page) to the desktop's default handler for its
// scheme.
#include <expected>
#include <string>

namespace zuno::core::platform::gtk {

// An error text when no handler could be started.
std::expected<void, std::string> open_with_default_handler(const std::string& uri);

}  // namespace zuno::core::platform::gtk
