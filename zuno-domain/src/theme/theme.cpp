/*
 * Builds two tables of the 31 colour tokens from the one member list: the first points into the
 * complete colours, the second into the raw ones. Both walk the list in the same order and share
 * one set of names, so an index means the same token in either table. Each table is made on first
 * use and kept for the rest of the program.
 */
#include "zuno/domain/theme/theme.hpp"

#include <type_traits>

#include "theme/color_token_members.hpp"
#include "zuno/domain/wire/rename.hpp"

namespace zuno::domain {
namespace {

// The tokens' names as theme files and CSS spell them: the declared names in kebab case, as the
// wire declarations of the colour forms write them.
const std::array<std::string, 31>& color_token_names() {
    // Kept static so that views of these strings stay valid. "card_foreground" becomes
    // "card-foreground".
    static const auto names = with_color_token_members<ThemeColors>([](const auto&... members) {
        return std::array<std::string, 31>{
            wire::apply_to_field(wire::Rename::KebabCase, members.declared)...};
    });
    return names;
}

// The member's type tells the kind of token: a plain string is required, anything else is a later
// token. One of the two pointers is null, and readers test which.
template <class Member>
RawColorToken raw_color_token(std::string_view name, Member RawColors::*member) {
    if constexpr (std::is_same_v<Member, std::string>) {
        return {name, member, nullptr};
    } else {
        return {name, nullptr, member};
    }
}

}  // namespace

const std::array<ThemeColorToken, 31>& theme_color_tokens() {
    static const auto tokens = with_color_token_members<ThemeColors>([](const auto&... members) {
        const auto& names = color_token_names();
        std::array<ThemeColorToken, 31> out{};
        // The comma fold below runs left to right, so i keeps step with the member being placed
        // and picks its name.
        std::size_t i = 0;
        ((out[i] = ThemeColorToken{names[i], members.member}, ++i), ...);
        return out;
    });
    return tokens;
}

const std::array<RawColorToken, 31>& raw_color_tokens() {
    static const auto tokens = with_color_token_members<RawColors>([](const auto&... members) {
        const auto& names = color_token_names();
        std::array<RawColorToken, 31> out{};
        std::size_t i = 0;
        ((out[i] = raw_color_token(names[i], members.member), ++i), ...);
        return out;
    });
    return tokens;
}

}  // namespace zuno::domain
