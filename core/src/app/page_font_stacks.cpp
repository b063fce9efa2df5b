/*
 * Lists the page's font families and removes missing ones from a font stack. The stack is split at
 * commas, and each name is compared without its quotes but written back with them.
 */
#include "zuno/core/app/page_font_stacks.hpp"

#include <algorithm>
#include <array>

namespace zuno::core::app {
namespace {

// The page's stylesheet holds the default stacks (web/styles.css, `--font-stack-*`).
constexpr std::array<std::string_view, 11> kPageFamilies = {
    "ui-sans-serif", "system-ui",      "-apple-system", "Segoe UI", "Roboto",         "Noto Sans",
    "ui-monospace",  "SFMono-Regular", "Menlo",         "Consolas", "Liberation Mono"};

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// Strips one pair of matching quotes; a lone or mismatched quote stays.
std::string_view unquoted(std::string_view name) {
    if (name.size() >= 2 && (name.front() == '"' || name.front() == '\'') &&
        name.back() == name.front())
        return name.substr(1, name.size() - 2);
    return name;
}

}  // namespace

std::span<const std::string_view> page_font_families() {
    return kPageFamilies;
}

std::string without_missing_families(std::string_view stack, std::span<const std::string> missing) {
    std::string out;
    std::size_t start = 0;
    // The comparison includes the end, so an empty stack still gets one pass.
    while (start <= stack.size()) {
        auto end = stack.find(',', start);
        const bool last = end == std::string_view::npos;
        if (last)
            end = stack.size();
        const auto name = trimmed(stack.substr(start, end - start));
        const bool gone = std::ranges::find(missing, unquoted(name)) != missing.end();
        // The last name is kept even if missing, so the stack keeps its final fallback: "Segoe
        // UI", Roboto, sans-serif with the first two missing gives sans-serif.
        if (last || !gone) {
            if (!out.empty())
                out += ", ";
            out += name;
        }
        if (last)
            break;
        start = end + 1;
    }
    return out;
}

}  // namespace zuno::core::app
