#pragma once
// Which addresses the web view may navigate to: the app's own origin on its asset scheme
// (host exactly "localhost", any port, path, query or fragment) and exactly "about:blank".
#include <string_view>

namespace zuno::core::app {

bool navigation_allowed(std::string_view address);

// `navigation_allowed`, logging a refusal with the refused address's scheme only.
bool navigation_guard(std::string_view address);

}  // namespace zuno::core::app
