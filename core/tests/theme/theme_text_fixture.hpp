#pragma once
// Theme file texts for the theme tests: a minimal valid document built from its parts, so that a
// row can change one key and keep the rest valid.
#include <string>
#include <string_view>

#include "zuno/domain/theme/theme.hpp"

namespace zuno::core::theme::testing {

// The 25 required colour lines, each "#808080" but the background.
inline std::string required_colour_lines(std::string_view background = "#000000") {
    std::string out;
    for (const auto& token : domain::raw_color_tokens()) {
        if (token.required == nullptr)
            continue;
        out += '"';
        out += token.name;
        out += "\" = \"";
        out += token.name == "background" ? background : std::string_view("#808080");
        out += "\"\n";
    }
    return out;
}

// Root lines (id, name, radius, layout as given) then a [colors] table.
inline std::string theme_text(std::string_view root, std::string_view colours_extra = "",
                              std::string_view background = "#000000") {
    std::string out(root);
    out += "\n[colors]\n";
    out += required_colour_lines(background);
    out += colours_extra;
    return out;
}

inline constexpr std::string_view kPlainRoot =
    "id = \"plain\"\nname = \"Plain\"\nradius = \"0.5rem\"\n"
    "layout = { leftSidebar = [\"library\"], rightSidebar = [\"queue\"] }\n";

// A valid version 2 file for `id`.
inline std::string theme_file_for(std::string_view id, std::string_view name = "Some Theme") {
    std::string root = "schema_version = 2\nid = \"";
    root += id;
    root += "\"\nname = \"";
    root += name;
    root += "\"\nradius = \"0.5rem\"\nlayout = { leftSidebar = [], rightSidebar = [] }\n";
    return theme_text(root);
}

}  // namespace zuno::core::theme::testing
