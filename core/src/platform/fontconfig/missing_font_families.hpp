#pragma once
// The font families fontconfig cannot give the web view, found once before the page loads so that
// its font stacks can leave them out: the web view looks every name of a stack up again for each
// size and weight until one is held, and a missing name costs a full font match every time.
#include <span>
#include <string>
#include <string_view>
#include <vector>

using FcConfig = struct _FcConfig;

namespace zuno::core::platform::fontconfig {

// The names among `families` that no installed font answers to, in their order. A name counts as
// held when an installed font has as a family name (case and spaces aside) the name itself or a
// family fontconfig's configuration binds to it as strongly as the name (a metric-compatible
// alias, say): the only families the web view takes for a name. Empty when fontconfig cannot
// be read, so that nothing is left out.
std::vector<std::string> missing_font_families(std::span<const std::string_view> families);

// The same against `config` (fontconfig's current configuration when null).
std::vector<std::string> missing_font_families(FcConfig* config,
                                               std::span<const std::string_view> families);

}  // namespace zuno::core::platform::fontconfig
