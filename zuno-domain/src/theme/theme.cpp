#include "zuno/domain/theme/theme.hpp"

namespace zuno::domain {

const std::array<ThemeColorToken, 31>& theme_color_tokens() {
    using C = ThemeColors;
    static const std::array<ThemeColorToken, 31> tokens{{
        {"background", &C::background},
        {"foreground", &C::foreground},
        {"card", &C::card},
        {"card-foreground", &C::card_foreground},
        {"popover", &C::popover},
        {"popover-foreground", &C::popover_foreground},
        {"primary", &C::primary},
        {"primary-foreground", &C::primary_foreground},
        {"secondary", &C::secondary},
        {"secondary-foreground", &C::secondary_foreground},
        {"destructive", &C::destructive},
        {"destructive-foreground", &C::destructive_foreground},
        {"muted", &C::muted},
        {"muted-foreground", &C::muted_foreground},
        {"accent", &C::accent},
        {"accent-foreground", &C::accent_foreground},
        {"border", &C::border},
        {"input", &C::input},
        {"ring", &C::ring},
        {"sidebar", &C::sidebar},
        {"sidebar-foreground", &C::sidebar_foreground},
        {"sidebar-accent", &C::sidebar_accent},
        {"sidebar-border", &C::sidebar_border},
        {"player", &C::player},
        {"player-foreground", &C::player_foreground},
        {"success", &C::success},
        {"warning", &C::warning},
        {"info", &C::info},
        {"overlay", &C::overlay},
        {"scrollbar", &C::scrollbar},
        {"selection", &C::selection},
    }};
    return tokens;
}

namespace {

std::optional<std::uint8_t> hex_digit(char c) {
    if (c >= '0' && c <= '9')
        return static_cast<std::uint8_t>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<std::uint8_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<std::uint8_t>(c - 'A' + 10);
    return std::nullopt;
}

}  // namespace

Rgba parse_hex_color(std::string_view text) {
    if (text.empty() || text.front() != '#')
        return {};
    std::string_view digits = text.substr(1);
    std::array<std::uint8_t, 8> values{};
    if (digits.size() > values.size())
        return {};
    for (std::size_t i = 0; i < digits.size(); ++i) {
        auto value = hex_digit(digits[i]);
        if (!value)
            return {};
        values[i] = *value;
    }
    auto pair = [&](std::size_t i) {
        return static_cast<std::uint8_t>(values[i] * 16 + values[i + 1]);
    };
    auto doubled = [&](std::size_t i) { return static_cast<std::uint8_t>(values[i] * 17); };
    switch (digits.size()) {
        case 3:
            return {doubled(0), doubled(1), doubled(2), 255};
        case 4:
            return {doubled(0), doubled(1), doubled(2), doubled(3)};
        case 6:
            return {pair(0), pair(2), pair(4), 255};
        case 8:
            return {pair(0), pair(2), pair(4), pair(6)};
        default:
            return {};
    }
}

}  // namespace zuno::domain
