/*
 * Builds the JavaScript text that sets the theme's CSS properties on the document's root element
 * and hands the page a frozen `__ZUNO_BOOTSTRAP__` object. The theme first becomes name and value
 * pairs, which are then written as one JSON object; the settings, stylesheet state and missing
 * fonts become a second one. Both texts go through the line separator escaping and are then joined
 * between three fixed pieces of script. They land there as JavaScript source, not as strings to
 * parse, so each must be a complete object literal.
 */
#include "zuno/core/app/bootstrap_script.hpp"

#include <map>

#include <nlohmann/json.hpp>

#include "zuno/core/app/page_font_stacks.hpp"
#include "zuno/domain/wire/wire.hpp"

namespace zuno::core::app {
namespace {

constexpr std::string_view kBeforeProperties = "(() => {\n  const properties = ";
constexpr std::string_view kBeforeBootstrap = ";\n  const bootstrap = ";
// `defineProperty` leaves the property read-only and not configurable, so running the script again
// in the same window throws there; the `catch` swallows that, after the styles have been applied.
constexpr std::string_view kAfterBootstrap = R"js(;
  const apply = () => {
    const style = document.documentElement.style;
    for (const [name, value] of Object.entries(properties)) style.setProperty(name, value);
  };
  if (document.documentElement) apply();
  else document.addEventListener('DOMContentLoaded', apply, { once: true });
  // After the first paint is queued: a failure here must not cost the theme.
  try {
    if (window.self === window.top) {
      Object.defineProperty(window, '__ZUNO_BOOTSTRAP__', {
        value: Object.freeze(bootstrap),
        enumerable: false,
      });
    }
  } catch (_) {}
})();)js";

std::string family(const std::string& name, const std::string& fallback) {
    return "\"" + name + "\", " + fallback;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> theme_bootstrap_properties(
    const domain::Theme& theme, std::span<const std::string> missing_fonts) {
    std::vector<std::pair<std::string, std::string>> properties;
    for (const auto& token : domain::theme_color_tokens())
        properties.emplace_back("--" + std::string(token.name), theme.colors.*token.member);
    properties.emplace_back("--radius", theme.radius);
    properties.emplace_back("color-scheme",
                            theme.appearance == domain::ThemeAppearance::Light ? "light" : "dark");
    // The braces refuse a narrowing conversion at compile time, and the unsigned value prints as a
    // number: a base size of 14 gives "14px".
    properties.emplace_back("--font-size-base",
                            std::to_string(unsigned{theme.typography.base_size}) + "px");
    const auto& type = theme.typography;
    // Missing fonts are taken into account for the fallback list only. The theme's own family
    // stays in front even when it is listed as missing, and a family the theme leaves unset gets
    // no property at all.
    const auto sans = without_missing_families(kSansFallback, missing_fonts);
    if (type.sans)
        properties.emplace_back("--font-family-sans", family(*type.sans, sans));
    if (type.display)
        properties.emplace_back("--font-family-display", family(*type.display, sans));
    if (type.mono)
        properties.emplace_back(
            "--font-family-mono",
            family(*type.mono, without_missing_families(kMonoFallback, missing_fonts)));
    if (!theme.shadows) {
        for (const char* name : {"--elevation-sm", "--elevation-md", "--elevation-lg"})
            properties.emplace_back(name, "none");
    }
    return properties;
}

// In valid JSON these two characters can occur only inside strings, so swapping their three bytes
// for the six-character escape keeps the value the same. Older JavaScript engines treat them raw
// as line ends, which would break the string literal.
std::string escape_line_separators(std::string json) {
    static constexpr std::string_view kLine = "\xE2\x80\xA8";
    static constexpr std::string_view kParagraph = "\xE2\x80\xA9";
    // Both separators start with these two bytes, but so does other punctuation such as the en
    // dash (E2 80 93). A hit therefore only means that the copying loop has to look closer.
    if (json.find("\xE2\x80") == std::string::npos)
        return json;
    std::string out;
    out.reserve(json.size() + 16);
    for (std::size_t i = 0; i < json.size();) {
        std::string_view rest(json.data() + i, json.size() - i);
        if (rest.starts_with(kLine)) {
            out += "\\u2028";
            i += kLine.size();
        } else if (rest.starts_with(kParagraph)) {
            out += "\\u2029";
            i += kParagraph.size();
        } else {
            out += json[i++];
        }
    }
    return out;
}

std::expected<std::string, std::string> build_bootstrap_script(
    const domain::Theme& theme, const domain::Settings& settings,
    const usercss::UserCssSnapshot& user_css, std::span<const std::string> missing_fonts) {
    // Unique keys in byte order: nlohmann's object is a sorted map.
    nlohmann::json properties = nlohmann::json::object();
    for (auto& [name, value] : theme_bootstrap_properties(theme, missing_fonts))
        properties[name] = std::move(value);
    // This runs outside the `try` below, so invalid UTF-8 must not throw: the `replace` handler
    // writes U+FFFD in its place.
    std::string properties_json = escape_line_separators(
        properties.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));

    std::string bootstrap;
    bootstrap.reserve(128);
    // An exception from any of the serializers becomes the error text, and the half-built object
    // is dropped with it.
    try {
        bootstrap += "{\"settings\":";
        bootstrap += domain::wire::write_json(settings);
        bootstrap += ",\"userCss\":";
        bootstrap += usercss::serialize_user_css_state(user_css);
        bootstrap += ",\"missingFonts\":";
        bootstrap +=
            nlohmann::json(std::vector<std::string>(missing_fonts.begin(), missing_fonts.end()))
                .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        bootstrap += '}';
    } catch (const std::exception& error) {
        return std::unexpected(std::string(error.what()));
    }
    bootstrap = escape_line_separators(std::move(bootstrap));

    std::string script;
    script.reserve(kBeforeProperties.size() + properties_json.size() + kBeforeBootstrap.size() +
                   bootstrap.size() + kAfterBootstrap.size());
    script += kBeforeProperties;
    script += properties_json;
    script += kBeforeBootstrap;
    script += bootstrap;
    script += kAfterBootstrap;
    return script;
}

}  // namespace zuno::core::app
