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

const std::array<RawColorToken, 31>& raw_color_tokens() {
    using R = RawColors;
    static const std::array<RawColorToken, 31> tokens{{
        {"background", &R::background, nullptr},
        {"foreground", &R::foreground, nullptr},
        {"card", &R::card, nullptr},
        {"card-foreground", &R::card_foreground, nullptr},
        {"popover", &R::popover, nullptr},
        {"popover-foreground", &R::popover_foreground, nullptr},
        {"primary", &R::primary, nullptr},
        {"primary-foreground", &R::primary_foreground, nullptr},
        {"secondary", &R::secondary, nullptr},
        {"secondary-foreground", &R::secondary_foreground, nullptr},
        {"destructive", &R::destructive, nullptr},
        {"destructive-foreground", &R::destructive_foreground, nullptr},
        {"muted", &R::muted, nullptr},
        {"muted-foreground", &R::muted_foreground, nullptr},
        {"accent", &R::accent, nullptr},
        {"accent-foreground", &R::accent_foreground, nullptr},
        {"border", &R::border, nullptr},
        {"input", &R::input, nullptr},
        {"ring", &R::ring, nullptr},
        {"sidebar", &R::sidebar, nullptr},
        {"sidebar-foreground", &R::sidebar_foreground, nullptr},
        {"sidebar-accent", &R::sidebar_accent, nullptr},
        {"sidebar-border", &R::sidebar_border, nullptr},
        {"player", &R::player, nullptr},
        {"player-foreground", &R::player_foreground, nullptr},
        {"success", nullptr, &R::success},
        {"warning", nullptr, &R::warning},
        {"info", nullptr, &R::info},
        {"overlay", nullptr, &R::overlay},
        {"scrollbar", nullptr, &R::scrollbar},
        {"selection", nullptr, &R::selection},
    }};
    return tokens;
}

}  // namespace zuno::domain
