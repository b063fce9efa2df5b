#pragma once
// The named families of the page's font stacks (its default sans and monospace stacks and the
// fallbacks behind a theme's own families), which the window checks against the installed fonts
// before the page loads, and a stack with the missing ones left out.
#include <span>
#include <string>
#include <string_view>

namespace zuno::core::app {

// The fallbacks behind a theme's sans (and display) family and behind its monospace family.
inline constexpr std::string_view kSansFallback = "ui-sans-serif, system-ui, sans-serif";
inline constexpr std::string_view kMonoFallback = "ui-monospace, monospace";

// Every name of the stacks but the generic families they end in, as the page writes them
// unquoted. The page leaves out only names this list holds.
std::span<const std::string_view> page_font_families();

// `stack` (comma-separated, names quoted or bare) without the names in `missing`; the last name,
// the generic family, always stays.
std::string without_missing_families(std::string_view stack, std::span<const std::string> missing);

}  // namespace zuno::core::app
