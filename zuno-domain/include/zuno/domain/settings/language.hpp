#pragma once
// The system's preferred interface language, from the locale environment.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zuno::domain {

using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

// The first entry of LANGUAGE (a colon-separated list), else the first set one of LC_ALL,
// LC_MESSAGES and LANG; "C" or "POSIX" there ends the search with "en". Empty when none is set.
// Pass the result to `supported_language`.
std::string system_language_tag(const EnvironmentLookup& lookup);

}  // namespace zuno::domain
