#pragma once
// The members of the colour token set with their declared snake_case names, in declaration
// order: the one list that the wire declarations of both colour forms and the token tables are
// built from.
#include <string_view>

#include "zuno/domain/theme/theme.hpp"

namespace zuno::domain {

template <class Colors, class Member>
struct ColorTokenMember {
    std::string_view declared;  // snake_case: "card_foreground"
    Member Colors::*member;
};

template <class Colors, class Member>
constexpr ColorTokenMember<Colors, Member> color_token_member(std::string_view declared,
                                                              Member Colors::*member) {
    return {declared, member};
}

// What `use` makes of the 31 members, given to it as 31 arguments in token order.
template <class Colors, class Use>
decltype(auto) with_color_token_members(Use&& use) {
    using C = Colors;
    return use(
        color_token_member("background", &C::background),
        color_token_member("foreground", &C::foreground), color_token_member("card", &C::card),
        color_token_member("card_foreground", &C::card_foreground),
        color_token_member("popover", &C::popover),
        color_token_member("popover_foreground", &C::popover_foreground),
        color_token_member("primary", &C::primary),
        color_token_member("primary_foreground", &C::primary_foreground),
        color_token_member("secondary", &C::secondary),
        color_token_member("secondary_foreground", &C::secondary_foreground),
        color_token_member("destructive", &C::destructive),
        color_token_member("destructive_foreground", &C::destructive_foreground),
        color_token_member("muted", &C::muted),
        color_token_member("muted_foreground", &C::muted_foreground),
        color_token_member("accent", &C::accent),
        color_token_member("accent_foreground", &C::accent_foreground),
        color_token_member("border", &C::border), color_token_member("input", &C::input),
        color_token_member("ring", &C::ring), color_token_member("sidebar", &C::sidebar),
        color_token_member("sidebar_foreground", &C::sidebar_foreground),
        color_token_member("sidebar_accent", &C::sidebar_accent),
        color_token_member("sidebar_border", &C::sidebar_border),
        color_token_member("player", &C::player),
        color_token_member("player_foreground", &C::player_foreground),
        color_token_member("success", &C::success), color_token_member("warning", &C::warning),
        color_token_member("info", &C::info), color_token_member("overlay", &C::overlay),
        color_token_member("scrollbar", &C::scrollbar),
        color_token_member("selection", &C::selection));
}

}  // namespace zuno::domain
